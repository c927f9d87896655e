// Naming the announced installer package in the configuration folder, and
// reading its digest.
#include "ClientConfig.h"
#include "TempProgramFolder.h"
#include "UpdatePackage.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* url;
    const char* name; // "" when refused
};

class PackageName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(PackageName, LastPathElementWhenSafe)
{
    EXPECT_EQ(UpdatePackage::fileName(QString::fromUtf8(GetParam().url)), QString::fromUtf8(GetParam().name))
        << GetParam().url;
}

const NameCase kNames[] = {
    {"http://cdn.example/dl/KexonSetup_1.3.366.run", "KexonSetup_1.3.366.run"},
    {"https://cdn.example/dl/setup-2.exe?sign=abc/def#frag", "setup-2.exe"},
    {"setup.exe", "setup.exe"},
    {"http://cdn.example/dl/", ""},
    {"http://cdn.example/dl/..", ""},
    {"http://cdn.example/dl/.", ""},
    {"http://cdn.example/dl/%2E%2E", ""},
    {"http://cdn.example/dl/..%2F..%2Fsettings.ini", ""},
    {"http://cdn.example/dl/kexon", ""},
    {"http://cdn.example/dl/old_kexon", ""},
    {"http://cdn.example/dl/config", ""},
    {"http://cdn.example/dl/settings.ini", ""},
    {"http://cdn.example/dl/a%5Cb.exe", ""},
    {"http://cdn.example/dl/setup%20now.exe", ""},
    {"http://cdn.example/dl/安装.exe", ""},
    {"", ""},
};

INSTANTIATE_TEST_SUITE_P(Urls, PackageName, ::testing::ValuesIn(kNames));

TEST(PackagePath, InsideTheConfigurationFolder)
{
    TempProgramFolder folder;
    EXPECT_EQ(UpdatePackage::localPath(QStringLiteral("http://h/dl/setup.exe")),
              folder.path() + QStringLiteral("/config/setup.exe"));
    EXPECT_TRUE(UpdatePackage::localPath(QStringLiteral("http://h/dl/kexon")).isEmpty());
}

TEST(PackageDigest, SixtyFourHexDigitsOnly)
{
    const QString digest = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    EXPECT_EQ(UpdatePackage::expectedDigest(digest), QByteArray::fromHex(digest.toLatin1()));
    EXPECT_EQ(UpdatePackage::expectedDigest(digest.toUpper()).size(), 32);
    EXPECT_TRUE(UpdatePackage::expectedDigest(QString()).isEmpty());
    EXPECT_TRUE(UpdatePackage::expectedDigest(digest.left(63)).isEmpty());
    EXPECT_TRUE(UpdatePackage::expectedDigest(digest + QLatin1Char('0')).isEmpty());
    EXPECT_TRUE(UpdatePackage::expectedDigest(QString(digest).replace(0, 1, QLatin1Char('g'))).isEmpty());
    EXPECT_TRUE(UpdatePackage::expectedDigest(QString(digest).replace(10, 1, QLatin1Char(' '))).isEmpty());
}

} // namespace
