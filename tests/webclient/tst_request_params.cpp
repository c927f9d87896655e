#include "HttpTestSupport.h"
#include "RequestParams.h"
#include "TempProgramFolder.h"
#include "UtilInfoRequest.h"
#include "details/DmiMachineInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RequestParams, JoinsEncodedPairsInOrder)
{
    struct Case { const char* name; QList<QPair<QString, QVariant>> puts; QString text; };
    const Case cases[] = {
        {"empty", {}, QString()},
        {"numbers and text",
         {{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x y")}},
         QStringLiteral("a=1&b=x%20y")},
        {"booleans", {{QStringLiteral("on"), true}, {QStringLiteral("off"), false}},
         QStringLiteral("on=true&off=false")},
        {"repeated key", {{QStringLiteral("k"), 1}, {QStringLiteral("k"), 2}}, QStringLiteral("k=1&k=2")},
        {"delimiters stay inside their pair",
         {{QStringLiteral("a&b=c"), QStringLiteral("1&x=2%3+4")}},
         QStringLiteral("a%26b%3Dc=1%26x%3D2%253%2B4")},
        {"UTF-8", {{QStringLiteral("name"), QString::fromUtf8("张三")}},
         QStringLiteral("name=%E5%BC%A0%E4%B8%89")},
    };
    for (const Case& c : cases) {
        RequestParams params;
        for (const auto& put : c.puts)
            params.put(put.first, put.second);
        EXPECT_EQ(params.toString(), c.text) << c.name;
    }
}

class CommonParameters : public ::testing::Test
{
protected:
    void TearDown() override { UtilInfoRequest::setUserId(QString()); }

    TempProgramFolder folder;
};

TEST_F(CommonParameters, DefaultsWithoutVersionFileOrUser)
{
    FixedMachineInfo machine(QString(), 0);
    EXPECT_EQ(UtilInfoRequest().params().toString(),
              QStringLiteral("c=1000&v=0&u=&sys=0&dev=0&t=0&clt=4&uuid=") + expectedInterfaceName());
}

TEST_F(CommonParameters, ValuesComeFromTheVersionFileTheUserAndTheMachine)
{
    folder.writeFile(QStringLiteral("config/config"), R"({"channel": 7, "version": "12", "test": 1})");
    FixedMachineInfo machine(QStringLiteral("ThinkPad X1"), 192);
    UtilInfoRequest::setUserId(QStringLiteral("42"));
    EXPECT_EQ(UtilInfoRequest().params().toString(),
              QStringLiteral("c=7&v=12&u=42&sys=192&dev=ThinkPad%20X1&t=1&clt=4&uuid=") + expectedInterfaceName());
}

TEST_F(CommonParameters, VersionFileIsReadForEverySet)
{
    FixedMachineInfo machine(QStringLiteral("F"), 0);
    folder.writeFile(QStringLiteral("config/config"), R"({"channel": 7})");
    UtilInfoRequest before;
    folder.writeFile(QStringLiteral("config/config"), R"({"channel": 8})");
    EXPECT_TRUE(before.params().toString().startsWith(QLatin1String("c=7&")));
    EXPECT_TRUE(UtilInfoRequest().params().toString().startsWith(QLatin1String("c=8&")));
}

TEST_F(CommonParameters, UserIdReachesOnlySetsBuiltAfterIt)
{
    FixedMachineInfo machine(QStringLiteral("F"), 0);
    UtilInfoRequest before;
    UtilInfoRequest::setUserId(QStringLiteral("42"));
    UtilInfoRequest after;
    EXPECT_TRUE(before.params().toString().contains(QLatin1String("&u=&")));
    EXPECT_TRUE(after.params().toString().contains(QLatin1String("&u=42&")));
}

TEST_F(CommonParameters, MachineFamilyIsLookedUpOnce)
{
    struct CountingMachine : MachineInfo
    {
        QString machineFamily() const override { ++lookups; return QStringLiteral("Fam"); }
        int systemVersion() const override { return 0; }
        mutable int lookups = 0;
    } machine;
    MachineInfo::install(&machine);
    UtilInfoRequest first;
    UtilInfoRequest second;
    MachineInfo::install(nullptr);
    EXPECT_EQ(machine.lookups, 1);
    EXPECT_TRUE(second.params().toString().contains(QLatin1String("&dev=Fam&")));
}

TEST(DmiMachineInfo, ReadsTheFamilyFileTrimmedOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString family = dir.filePath(QStringLiteral("product_family"));
    QFile file(family);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  Latitude\n");
    file.close();
    EXPECT_EQ(DmiMachineInfo(family).machineFamily(), QStringLiteral("Latitude"));
    EXPECT_EQ(DmiMachineInfo(dir.filePath(QStringLiteral("missing"))).machineFamily(), QString());
    EXPECT_EQ(DmiMachineInfo(family).systemVersion(), 0);
}
