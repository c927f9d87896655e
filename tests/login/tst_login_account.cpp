// The account client and the login strategies against the account and SMS
// services of a local HTTP server: what is sent, in which order and how, and
// how each kind of reply is read.
#include "LoginTestSupport.h"

#include "details/AccountClient.h"
#include "details/AccountProtoc.h"
#include "details/AccountRequests.h"
#include "details/LoginStrategy.h"
#include "details/SavedLoginCache.h"

#include "BraskSettings.h"
#include "DVNLogin.h"
#include "UtilInfoRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Reply = TestHttpServer::Reply;
using Request = TestHttpServer::Request;

// The texts the sign-in strategies give for a failure treated as a network problem, and for a
// refusal that carries a code.
const QString kNetworkText = QStringLiteral("由于网络原因登录失败，请检查网络后再试");
const QString kWrongText = QStringLiteral("用户名或密码错误");

class AccountEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // One program folder and one set of services serve the whole binary. The configuration is
        // written once, without a backend port, so kexon carries no hosts.
        folder = std::make_unique<TempProgramFolder>();
        services = std::make_unique<AccountServices>();
        ASSERT_TRUE(services->server().isListening());
        writeLoginConfiguration(folder->path(), *services);
    }
    void TearDown() override
    {
        services.reset();
        folder.reset();
    }

    // Static inline members let the fixtures' static accessors reach the environment's objects.
    static inline std::unique_ptr<TempProgramFolder> folder;
    static inline std::unique_ptr<AccountServices> services;
};

auto* const environment = ::testing::AddGlobalTestEnvironment(new AccountEnvironment);

class AccountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // reset forgets the answers and recorded requests but keeps the configuration. The client
        // singleton is released before and after each test.
        api().reset();
        AccountClient::releaseInstance();
    }
    void TearDown() override { AccountClient::releaseInstance(); }

    static AccountServices& api() { return *AccountEnvironment::services; }
    static TempProgramFolder& folder() { return *AccountEnvironment::folder; }
};

struct SignInCase
{
    const char* name;
    Reply reply;
    bool accepted;
    QString userId;
    QString error;
};

TEST_F(AccountTest, OnlineSignInReadsEachKindOfReply)
{
    // A uid beyond 32 bits, 3000000000, must still come back as the text "3000000000". A uid of 0,
    // 12.5 or the string "107651" is refused like a network failure. Only a refusal that carries a
    // code gives kWrongText.
    const QList<SignInCase> cases{
        {"no reply", Reply::withStatus(404), false, {}, kNetworkText},
        {"error page", Reply::withStatus(502, "<html><body>Bad gateway</body></html>"), false, {}, kNetworkText},
        {"refused with a code", Reply::json(R"({"success":false,"code":1})"), false, {}, kWrongText},
        {"refused without a code", Reply::json(R"({"success":false})"), false, {}, kNetworkText},
        {"accepted", Reply::json(R"({"success":true,"uid":107651,"code":0})"), true, "107651", {}},
        {"id beyond 32 bits", Reply::json(R"({"success":true,"uid":3000000000})"), true, "3000000000", {}},
        {"accepted without an id", Reply::json(R"({"success":true})"), false, {}, kNetworkText},
        {"id zero", Reply::json(R"({"success":true,"uid":0})"), false, {}, kNetworkText},
        {"id not whole", Reply::json(R"({"success":true,"uid":12.5})"), false, {}, kNetworkText},
        {"id as text", Reply::json(R"({"success":true,"uid":"107651"})"), false, {}, kNetworkText},
    };
    for (const SignInCase& row : cases) {
        api().answer("/account/login.do", row.reply);
        // The identity is preset so a failed sign-in can be shown to leave both fields as they
        // were.
        LoginIdentity identity{QStringLiteral("before"), QStringLiteral("before-name")};
        QString error;
        std::unique_ptr<LoginStrategy> strategy(createLoginStrategy(0));
        const bool accepted = strategy->login(QStringLiteral("13800138000"), QStringLiteral("pass1234"),
                                              &identity, &error);
        EXPECT_EQ(accepted, row.accepted) << row.name;
        EXPECT_EQ(error, row.error) << row.name;
        if (row.accepted) {
            EXPECT_EQ(identity.userId, row.userId) << row.name;
            EXPECT_EQ(identity.loginName, QStringLiteral("13800138000")) << row.name;
        } else {
            EXPECT_EQ(identity.userId, QStringLiteral("before")) << row.name;
            EXPECT_EQ(identity.loginName, QStringLiteral("before-name")) << row.name;
        }
    }
}

TEST_F(AccountTest, SignInPostsItsFieldsInOrderAndThePasswordArrivesUnchanged)
{
    api().answer("/account/login.do", Reply::json(R"({"success":false,"code":1})"));
    // Unencoded, the '&' and '=' would add a "type" field, "%41" would decode into another
    // character and '+' would turn into a space. The decoded field must equal this exact text.
    const QString password = QStringLiteral("a&type=1%41 +");
    LoginIdentity identity;
    QString error;
    std::unique_ptr<LoginStrategy> strategy(createLoginStrategy(0));
    strategy->login(QStringLiteral("13800138000"), password, &identity, &error);

    const QList<Request> posts = api().requests("/account/login.do");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().method, QByteArray("POST"));
    const QList<QPair<QString, QString>> fields = formFields(posts.first().body);
    const QList<QPair<QString, QString>> expected{
        {"loginname", "13800138000"}, {"password", password}, {"openid", ""}, {"type", "0"}};
    EXPECT_EQ(fields, expected);
}

TEST_F(AccountTest, RegistrationAndResetRequestsPostPhonePasswordAndCode)
{
    api().answer("/account/signup.do", Reply::json(R"({"success":true})"));
    api().answer("/account/modifyPassword.do", Reply::json(R"({"success":false,"code":4,"msg":"验证码过期"})"));

    struct Row { int kind; QByteArray path; bool success; QString msg; };
    for (const Row& row : {Row{2, "/account/signup.do", true, {}},
                           Row{1, "/account/modifyPassword.do", false, QStringLiteral("验证码过期")}}) {
        // Here kind 2 posts to signup.do and kind 1 to modifyPassword.do. Both send the same three
        // fields, and the reply's msg is read only from the refusal.
        std::unique_ptr<AccountProtoc> request(createAccountRequest(row.kind));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->kind(), row.kind);
        request->setLoginName(QStringLiteral("13800138000"));
        request->setPassword(QStringLiteral("n3w&pass"));
        request->setVerifyCode(QStringLiteral("042911"));
        const AccountReply reply = AccountReply::fromJson(AccountClient::instance()->post(request.get()));
        EXPECT_EQ(reply.success, row.success) << row.path.constData();
        EXPECT_EQ(reply.msg, row.msg) << row.path.constData();

        const QList<Request> posts = api().requests(row.path);
        ASSERT_EQ(posts.size(), 1) << row.path.constData();
        const QList<QPair<QString, QString>> expected{
            {"loginname", "13800138000"}, {"password", "n3w&pass"}, {"verifycode", "042911"}};
        EXPECT_EQ(formFields(posts.first().body), expected) << row.path.constData();
    }
    // The unknown request kind 3 and strategy kind 2 both yield nullptr.
    EXPECT_EQ(createAccountRequest(3), nullptr);
    EXPECT_EQ(createLoginStrategy(2), nullptr);
}

TEST_F(AccountTest, OfflineSignInChecksTheLoginsSavedOnThisMachine)
{
    BraskSettings settings;
    UserLoginConfigInfo remembered;
    remembered.user = QStringLiteral("501");
    remembered.phone = QStringLiteral("AbC13800");
    remembered.password = QStringLiteral("Secret88");
    remembered.rememberPassword = true;
    UserLoginConfigInfo forgotten;
    forgotten.user = QStringLiteral("502");
    forgotten.phone = QStringLiteral("13900139000");
    ASSERT_TRUE(settings.saveLoginInfo(remembered));
    ASSERT_TRUE(settings.saveLoginInfo(forgotten));
    // load reads the two saved logins into the cache the offline strategy checks. Only "501" was
    // saved with its password.
    SavedLoginCache::instance().load();

    struct Row { QString name; QString password; bool accepted; QString error; };
    // "abc13800" matches the saved "AbC13800" regardless of case, and the returned loginName keeps
    // the saved spelling. The password must match exactly, case included. An unknown phone gets a
    // different message.
    const QList<Row> rows{
        {"abc13800", "Secret88", true, {}},
        {"abc13800", "secret88", false, QStringLiteral("密码错误!")},
        // A login saved without its password cannot sign in offline.
        {"13900139000", "", false, QStringLiteral("密码错误!")},
        {"13900139000", "anything", false, QStringLiteral("密码错误!")},
        {"15000000000", "Secret88", false, QStringLiteral("用户未登录到机器，不能登录!")},
    };
    for (const Row& row : rows) {
        LoginIdentity identity{QStringLiteral("x"), QStringLiteral("y")};
        QString error;
        std::unique_ptr<LoginStrategy> strategy(createLoginStrategy(1));
        EXPECT_EQ(strategy->login(row.name, row.password, &identity, &error), row.accepted) << qPrintable(row.name);
        EXPECT_EQ(error, row.error) << qPrintable(row.name);
        if (row.accepted) {
            EXPECT_EQ(identity.userId, QStringLiteral("501"));
            EXPECT_EQ(identity.loginName, QStringLiteral("AbC13800"));
        } else {
            EXPECT_EQ(identity.userId, QStringLiteral("x"));
        }
    }
    // The offline strategy sends no request at all. The cache is cleared afterwards so later tests
    // start without it.
    EXPECT_EQ(api().server().requestCount(), 0);
    SavedLoginCache::instance().clear();
}

TEST_F(AccountTest, PhoneCheckSetsTheMessageOnlyForARefusalWithACode)
{
    struct Row { const char* name; Reply reply; bool registered; QString message; };
    const QList<Row> rows{
        {"registered", Reply::json(R"({"success":true})"), true, QStringLiteral("kept")},
        {"free, code 0", Reply::json(R"({"success":false,"code":0})"), false, QStringLiteral("kept")},
        {"refused", Reply::json(R"({"success":false,"code":7,"msg":"x"})"), false,
         QStringLiteral("手机号输入有误，请检查后再试")},
        {"no reply", Reply::withStatus(404), false, QStringLiteral("网络异常，请检查网络后再试！")},
    };
    for (const Row& row : rows) {
        api().answer("/account/checkPhone/13800138000", row.reply);
        // registered is preset to the opposite of the expected value to prove it is written.
        // message stays "kept" unless the reply is a refusal with a nonzero code or no reply
        // comes.
        bool registered = !row.registered;
        QString message = QStringLiteral("kept");
        EXPECT_EQ(checkPhone(QStringLiteral("13800138000"), &registered, message), row.registered) << row.name;
        EXPECT_EQ(registered, row.registered) << row.name;
        EXPECT_EQ(message, row.message) << row.name;
    }
    EXPECT_EQ(api().requests("/account/checkPhone/13800138000").first().method, QByteArray("GET"));
}

TEST_F(AccountTest, SmsSendKeepsTheSequenceIdOfItsReply)
{
    struct Row { const char* name; Reply reply; int error; QString sequence; };
    // A numeric seq_id is kept as text, so 12345 becomes "12345". A refusal or no reply empties
    // the sequence, and no reply returns -9999.
    const QList<Row> rows{
        {"sent", Reply::json(R"({"error":0,"content":{"seq_id":"S-17"}})"), 0, QStringLiteral("S-17")},
        {"numeric id", Reply::json(R"({"error":0,"content":{"seq_id":12345}})"), 0, QStringLiteral("12345")},
        {"refused, no content", Reply::json(R"({"error":3,"message":"too often"})"), 3, QString()},
        {"no reply", Reply::withStatus(404), -9999, QString()},
    };
    for (const Row& row : rows) {
        api().answerSms(QStringLiteral("sendSms"), row.reply);
        QString sequence = QStringLiteral("old");
        EXPECT_EQ(sendSms(QStringLiteral("13800138000"), SmsPasswordReset, sequence), row.error) << row.name;
        EXPECT_EQ(sequence, row.sequence) << row.name;
    }
    const QList<Request> sends = api().smsRequests(QStringLiteral("sendSms"));
    ASSERT_FALSE(sends.isEmpty());
    const QList<QPair<QString, QString>> expected{
        {"phone", "13800138000"}, {"type", "1"}, {"app_id", testSmsAppId()}, {"act", "sendSms"}};
    EXPECT_EQ(formFields(sends.first().query()), expected);
}

TEST_F(AccountTest, SmsVerifyReturnsTheServiceError)
{
    struct Row { const char* name; Reply reply; int error; };
    const QList<Row> rows{
        {"accepted", Reply::json(R"({"error":0})"), 0},
        {"expired", Reply::json(R"({"error":105,"message":"expired"})"), 105},
        {"wrong", Reply::json(R"({"error":7})"), 7},
        {"no reply", Reply::withStatus(404), -9999},
    };
    for (const Row& row : rows) {
        api().answerSms(QStringLiteral("verifySms"), row.reply);
        EXPECT_EQ(verifySms(QStringLiteral("13800138000"), SmsRegistration, QStringLiteral("654321"),
                            QStringLiteral("S-17")),
                  row.error)
            << row.name;
    }
    // SmsRegistration is sent as type "0", and seq_id and verifycode follow the four common
    // fields.
    const QList<QPair<QString, QString>> expected{{"phone", "13800138000"}, {"type", "0"},
                                                  {"app_id", testSmsAppId()}, {"act", "verifySms"},
                                                  {"seq_id", "S-17"}, {"verifycode", "654321"}};
    EXPECT_EQ(formFields(api().smsRequests(QStringLiteral("verifySms")).first().query()), expected);
}

TEST_F(AccountTest, AFailedSmsRequestIsLoggedWithoutPhoneOrCode)
{
    // The capture starts before the request. The log must show the url prefix and the service
    // message, but neither the code nor the phone.
    LogCapture log;
    api().answerSms(QStringLiteral("verifySms"), Reply::json(R"({"error":7,"message":"wrong code"})"));
    verifySms(QStringLiteral("13800138000"), SmsRegistration, QStringLiteral("654321"), QStringLiteral("S-17"));
    ASSERT_TRUE(log.contains(QStringLiteral("get_V2 failed , url ")));
    EXPECT_TRUE(log.contains(QStringLiteral("wrong code")));
    EXPECT_FALSE(log.contains(QStringLiteral("654321")));
    EXPECT_FALSE(log.contains(QStringLiteral("13800138000")));
}

TEST_F(AccountTest, LogoutReportsTheServiceAnswer)
{
    // The logout path carries the user id followed by "/4" and is fetched with GET. Success leaves
    // error untouched.
    api().answer("/account/logout/77/4", Reply::json(R"({"success":true})"));
    QString error = QStringLiteral("untouched");
    EXPECT_TRUE(DVN_LoginOut(QStringLiteral("77"), &error));
    EXPECT_EQ(error, QStringLiteral("untouched"));
    ASSERT_EQ(api().requests("/account/logout/77/4").size(), 1);
    EXPECT_EQ(api().requests("/account/logout/77/4").first().method, QByteArray("GET"));

    // The capture starts only now, so only the refused logout and the unanswered one are seen.
    LogCapture log;
    api().answer("/account/logout/78/4", Reply::json(R"({"success":false,"code":12,"msg":"not signed in"})"));
    EXPECT_FALSE(DVN_LoginOut(QStringLiteral("78"), &error));
    EXPECT_EQ(error, QStringLiteral("not signed in"));
    EXPECT_TRUE(log.contains(QStringLiteral("login out failed , code : ")));
    EXPECT_TRUE(log.contains(QStringLiteral("not signed in")));

    // No reply, and nowhere to put the text: false and the log line only.
    EXPECT_FALSE(DVN_LoginOut(QStringLiteral("79"), nullptr));
    // No answer is set for user 79, so the 404 is logged as -9999.
    EXPECT_TRUE(log.contains(QStringLiteral("-9999")));
}

class ConfigurationTest : public AccountTest
{
protected:
    QString kexonPath() const { return folder().filePath(QStringLiteral("config/kexon")); }
    QByteArray kexonBytes() const
    {
        QFile file(kexonPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The tests change the served configuration and the kexon file, so both are rewritten. The
    // user id set by pullLastedConifg is cleared.
    void TearDown() override
    {
        writeLoginConfiguration(folder().path(), api());
        UtilInfoRequest::setUserId(QString());
        AccountTest::TearDown();
    }
};

TEST_F(ConfigurationTest, AJsonReplyReplacesTheWholeFileAsIndentedJson)
{
    // The served configuration gains two keys. After the pull, the file must be exactly that
    // object as indented JSON.
    QJsonObject fresh = api().configuration();
    fresh.insert(QStringLiteral("update"), 3);
    fresh.insert(QStringLiteral("dl_url"), QStringLiteral("https://example.invalid/kexon_setup.exe"));
    api().setConfiguration(fresh);

    EXPECT_TRUE(pullLastedConifg(QStringLiteral("107651")));
    EXPECT_EQ(kexonBytes(), QJsonDocument(fresh).toJson(QJsonDocument::Indented));

    const QList<Request> pulls = api().requests("/util/info.php");
    ASSERT_EQ(pulls.size(), 1);
    // The configuration query sends these keys in this order, with the user id as "u".
    EXPECT_EQ(formKeys(pulls.first().query()),
              QStringList({"c", "v", "u", "sys", "dev", "t", "clt", "uuid"}));
    EXPECT_EQ(Request::formValue(pulls.first().query(), QStringLiteral("u")), QStringLiteral("107651"));

    // An empty id still fetches, and from now on every request carries it empty.
    EXPECT_TRUE(pullLastedConifg(QString()));
    EXPECT_EQ(Request::formValue(api().requests("/util/info.php").last().query(), QStringLiteral("u")), QString());
}

TEST_F(ConfigurationTest, AReplyThatIsNoJsonOrAFileThatCannotBeWrittenLeavesTheFile)
{
    const QByteArray before = kexonBytes();
    ASSERT_FALSE(before.isEmpty());
    LogCapture log;
    // The stored configuration address is saved so it can be restored before the last case.
    const QString configUrl = BraskSettings().groupValue(QStringLiteral("configUrl"), QStringLiteral("Server")).toString();

    // An error page in place of the configuration.
    {
        // The scoped QSettings writes and closes before the pull reads settings.ini.
        QSettings raw(folder().filePath(QStringLiteral("config/settings.ini")), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Server/configUrl"), api().server().url(QStringLiteral("/portal.html")));
        raw.sync();
    }
    api().answer("/portal.html", Reply::withStatus(200, "<html><body>Sign in to the network</body></html>"));
    // An HTML page with status 200 is not JSON: the pull fails, kexon keeps its bytes and the
    // failure is logged.
    EXPECT_FALSE(pullLastedConifg(QString()));
    EXPECT_EQ(kexonBytes(), before);
    EXPECT_TRUE(log.contains(QStringLiteral("pullGlobalConfig failed , response ")));

    // Nothing came at all.
    api().answer("/portal.html", Reply::withStatus(404));
    EXPECT_FALSE(pullLastedConifg(QString()));
    EXPECT_EQ(kexonBytes(), before);

    // A configuration that cannot be put in place.
    QSettings raw(folder().filePath(QStringLiteral("config/settings.ini")), QSettings::IniFormat);
    raw.setValue(QStringLiteral("Server/configUrl"), configUrl);
    raw.sync();
    ASSERT_TRUE(QFile::remove(kexonPath()));
    // With a directory at kexon's path, the fresh configuration cannot be written. The pull fails
    // and the directory stays until it is removed, so TearDown can write the file again.
    ASSERT_TRUE(QDir().mkpath(kexonPath()));
    EXPECT_FALSE(pullLastedConifg(QString()));
    EXPECT_TRUE(QFileInfo(kexonPath()).isDir());
    ASSERT_TRUE(QDir(kexonPath()).removeRecursively());
}

} // namespace
