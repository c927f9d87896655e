// The configuration reader: keys, types, defaults and the socket library's file sequence.
#include "ClientConfig.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

struct ConfigCase
{
    const char* name;
    const char* kexon;     // nullptr: no such file
    const char* oldKexon;
    const char* config;
    std::function<void(const ServerConfig&)> check;
};

class ConfigTable : public ::testing::TestWithParam<ConfigCase>
{
};

TEST_P(ConfigTable, TransportSequence)
{
    const ConfigCase& c = GetParam();
    TempProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    if (c.kexon)
        ASSERT_TRUE(folder.writeFile("config/kexon", c.kexon));
    if (c.oldKexon)
        ASSERT_TRUE(folder.writeFile("config/old_kexon", c.oldKexon));
    if (c.config)
        ASSERT_TRUE(folder.writeFile("config/config", c.config));
    c.check(ServerConfig::forTransport());
}

const ConfigCase kCases[] = {
    {"VersionAsText", R"({"version":"12"})", nullptr, nullptr,
     [](const ServerConfig& s) { EXPECT_EQ(s.version(), 12); }},
    {"VersionAsNumberIsZero", R"({"version":12})", nullptr, nullptr,
     [](const ServerConfig& s) { EXPECT_EQ(s.version(), 0); }},
    {"VersionNotDecimalIsZero", R"({"version":"0x1f"})", nullptr, nullptr,
     [](const ServerConfig& s) { EXPECT_EQ(s.version(), 0); }},
    {"HostsOfBothFilesInOrder",
     R"({"hosts":[{"ip":"127.0.0.1","port":7000},{"ip":"127.0.0.2","port":7001}]})",
     R"({"hosts":[{"ip":"127.0.0.3","port":7002}]})", nullptr,
     [](const ServerConfig& s) {
         ASSERT_EQ(s.server().hosts.size(), 3);
         EXPECT_EQ(s.server().hosts[1].ip, "127.0.0.2");
         EXPECT_EQ(s.server().hosts[2].port, 7002);
         EXPECT_EQ(s.firstHostIp(), "127.0.0.1");
         EXPECT_EQ(s.firstHostPort(), 7000);
     }},
    {"OldKexonResetsMissingScalars", R"({"cdn":"http://cdn","update":3,"version":"4"})",
     R"({"tips":"t"})", nullptr,
     [](const ServerConfig& s) {
         EXPECT_TRUE(s.server().cdn.isEmpty());
         EXPECT_EQ(s.server().update, 0);
         EXPECT_EQ(s.version(), 0);
         EXPECT_EQ(s.server().tips, "t");
     }},
    {"OldKexonAloneIsNotRead", nullptr, R"({"hosts":[{"ip":"127.0.0.3","port":1}]})", nullptr,
     [](const ServerConfig& s) {
         EXPECT_FALSE(s.hasHost());
         EXPECT_EQ(s.firstHostPort(), 0);
         EXPECT_TRUE(s.server().api2.isEmpty());
     }},
    {"InvalidKexonCountsAsRead", "{ not json", R"({"hosts":[{"ip":"127.0.0.9","port":9}]})", nullptr,
     [](const ServerConfig& s) {
         EXPECT_EQ(s.firstHostIp(), "127.0.0.9");
         EXPECT_EQ(s.server().api2, defaultApi2Address());
     }},
    {"HostFieldsOfWrongType", R"({"hosts":[{"ip":17,"port":"80"},5]})", nullptr, nullptr,
     [](const ServerConfig& s) {
         ASSERT_EQ(s.server().hosts.size(), 2);
         EXPECT_TRUE(s.server().hosts[0].ip.isEmpty());
         EXPECT_EQ(s.server().hosts[0].port, 0);
         EXPECT_EQ(s.server().hosts[1].port, 0);
     }},
    {"UpdateOnlyAsNumber", R"({"update":"3","api":7,"dl_url":"d"})", nullptr, nullptr,
     [](const ServerConfig& s) {
         EXPECT_EQ(s.server().update, 0);
         EXPECT_TRUE(s.server().api.isEmpty());
         EXPECT_EQ(s.server().dl_url, "d");
     }},
    {"PackageDigestTravelsWithUrl", R"({"dl_url":"http://h/a.run","dl_sha256":"AB12"})",
     R"({"dl_url":"http://h/b.run"})", nullptr,
     [](const ServerConfig& s) {
         // "old_kexon" over it: a file without the digest clears it with its url.
         EXPECT_EQ(s.server().dl_url, "http://h/b.run");
         EXPECT_TRUE(s.server().dl_sha256.isEmpty());
     }},
    {"PackageDigestAsText", R"({"dl_sha256":"AB12"})", nullptr, nullptr,
     [](const ServerConfig& s) { EXPECT_EQ(s.server().dl_sha256, "AB12"); }},
    {"PackageDigestOfWrongTypeIsEmpty", R"({"dl_sha256":12})", nullptr, nullptr,
     [](const ServerConfig& s) { EXPECT_TRUE(s.server().dl_sha256.isEmpty()); }},
    {"PackageSignatureAsText", R"({"dl_signature":"c2ln"})", R"({"dl_sha256":"AB12"})", nullptr,
     [](const ServerConfig& s) {
         // Like the digest, a file without it clears it.
         EXPECT_TRUE(s.server().dl_signature.isEmpty());
         EXPECT_EQ(s.server().dl_sha256, "AB12");
     }},
    {"PackageSignatureOfWrongTypeIsEmpty", R"({"dl_signature":["c2ln"]})", nullptr, nullptr,
     [](const ServerConfig& s) { EXPECT_TRUE(s.server().dl_signature.isEmpty()); }},
    {"Api2AbsentGivesDefault", R"({})", nullptr, nullptr,
     [](const ServerConfig& s) {
         EXPECT_FALSE(defaultApi2Address().isEmpty());
         EXPECT_EQ(s.server().api2, defaultApi2Address());
     }},
    {"Api2EmptyStaysEmpty", R"({"api2":""})", nullptr, nullptr,
     [](const ServerConfig& s) { EXPECT_EQ(s.server().api2, QString()); }},
    {"ChannelAsTextIsDefault", nullptr, nullptr, R"({"channel":"7"})",
     [](const ServerConfig& s) { EXPECT_EQ(s.channel(), 1000); }},
    {"ChannelAsNumber", nullptr, nullptr, R"({"channel":7,"version":"31","test":1,"user_version":"2.0"})",
     [](const ServerConfig& s) {
         EXPECT_EQ(s.channel(), 7);
         EXPECT_EQ(s.client().version, 31);
         EXPECT_EQ(s.client().test, 1);
         EXPECT_EQ(s.client().user_version, "2.0");
     }},
    {"NoLocalFileKeepsDefaults", nullptr, nullptr, nullptr,
     [](const ServerConfig& s) {
         EXPECT_EQ(s.channel(), 1000);
         EXPECT_EQ(s.client().user_version, "1.0.1");
         EXPECT_EQ(s.client().body_key, ClientConfigInfo::defaultBodyKey());
         EXPECT_EQ(s.client().body_key.size(), 16);
         EXPECT_EQ(s.client().check_start, ClientConfigInfo::defaultCheckStart());
     }},
    {"CipherSettingsFromLocalFile", nullptr, nullptr,
     R"({"body_key":"0123456789abcdef","check_start":4294967295})",
     [](const ServerConfig& s) {
         EXPECT_EQ(s.client().body_key, QByteArray("0123456789abcdef"));
         EXPECT_EQ(s.client().check_start, 0xFFFFFFFFu);
     }},
    {"CipherSettingsOfWrongType", nullptr, nullptr, R"({"body_key":5,"check_start":"7"})",
     [](const ServerConfig& s) {
         EXPECT_EQ(s.client().body_key, ClientConfigInfo::defaultBodyKey());
         EXPECT_EQ(s.client().check_start, ClientConfigInfo::defaultCheckStart());
     }},
    {"CheckStartOutOfRange", nullptr, nullptr, R"({"check_start":-1})",
     [](const ServerConfig& s) { EXPECT_EQ(s.client().check_start, ClientConfigInfo::defaultCheckStart()); }},
};

INSTANTIATE_TEST_SUITE_P(Files, ConfigTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

TEST(ConfigReader, MissingFilesReportFalseAndChangeNothing)
{
    TempProgramFolder folder;
    ServerConfig config;
    config.server().cdn = QStringLiteral("kept");
    EXPECT_FALSE(config.load(false));
    EXPECT_FALSE(config.loadWithRetry());
    EXPECT_EQ(config.server().cdn, "kept");

    ClientConfigInfo info;
    info.channel = 5;
    EXPECT_FALSE(loadClientConfig(info));
    EXPECT_EQ(info.channel, 5);
}

TEST(ConfigReader, EmptyLocalFileResetsToDefaults)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("config/config", "[]"));
    ClientConfigInfo info;
    info.channel = 5;
    info.tips = QStringLiteral("x");
    EXPECT_TRUE(loadClientConfigFile(configDirPath(), info));
    EXPECT_EQ(info.channel, 1000);
    EXPECT_TRUE(info.tips.isEmpty());
}

TEST(ConfigReader, FolderIsProgramFolderConfig)
{
    TempProgramFolder folder;
    EXPECT_EQ(configDirPath(), folder.path() + "/config/");
}

QStringList g_warnings;

// A bad cipher setting falls back to the default with a warning that names the
// key but never shows the value.
TEST(ConfigReader, BadCipherSettingsAreLoggedWithoutTheirValue)
{
    struct Case { const char* config; const char* key; };
    const Case cases[] = {
        {R"({"check_start":"1234567"})", "check_start"},
        {R"({"check_start":-5})", "check_start"},
        {R"({"check_start":2.5})", "check_start"},
        {R"({"body_key":1234567})", "body_key"},
        {R"({"body_key":"1234567"})", "body_key"},
        {R"({"body_key":"0123456789abcdef","check_start":1234567})", nullptr},
        {R"({"channel":7})", nullptr},
    };
    for (const Case& c : cases) {
        TempProgramFolder folder;
        ASSERT_TRUE(folder.writeFile("config/config", c.config));
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg)
                    g_warnings << text;
            });
        ClientConfigInfo info;
        loadClientConfig(info);
        qInstallMessageHandler(previous);
        if (!c.key) {
            EXPECT_TRUE(g_warnings.isEmpty()) << c.config;
            continue;
        }
        ASSERT_EQ(g_warnings.size(), 1) << c.config;
        EXPECT_TRUE(g_warnings.first().contains(QLatin1String(c.key))) << c.config;
        EXPECT_FALSE(g_warnings.first().contains(QLatin1String("1234567"))) << c.config;
        if (QLatin1String(c.key) == QLatin1String("check_start"))
            EXPECT_EQ(info.check_start, ClientConfigInfo::defaultCheckStart()) << c.config;
    }
}

} // namespace
