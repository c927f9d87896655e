/*
 * Answers the sample account and SMS routes from in-memory state: the registered numbers, each
 * number's latest SMS sequence id and a count of codes sent. answer picks a handler by path under
 * one mutex. sendSms gives a number its sequence id; signUp and changePassword then accept the
 * demo code only for a number that has one, and signUp registers it.
 */
#include "SampleAccounts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using Reply = TestHttpServer::Reply;

// The account service's failures, in its reply form.
enum AccountError { NotRegistered = 1, AlreadyRegistered = 2, WrongCode = 3, BadNumber = 4 };
// The SMS service's errors.
constexpr int kSmsFailed = 1;

// Only code 0 means success; any other code adds code and msg, e.g.
// {"success":false,"code":3,"msg":...} for WrongCode.
Reply accountReply(int code = 0, const QString& message = QString())
{
    QJsonObject reply{{"success", code == 0}};
    if (code != 0) {
        reply.insert(QStringLiteral("code"), code);
        reply.insert(QStringLiteral("msg"), message);
    }
    return Reply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

Reply smsReply(int error, const QJsonObject& content = QJsonObject())
{
    return Reply::json(
        QJsonDocument(QJsonObject{{"error", error}, {"content", content}}).toJson(QJsonDocument::Compact));
}

bool isNumber(const QString& text)
{
    // Eleven digits led by 1: 13800010001 matches, 2380001000 does not.
    static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
    return mobile.match(text).hasMatch();
}

QString field(const QByteArray& form, const char* key)
{
    return TestHttpServer::Request::formValue(form, QLatin1String(key));
}

} // namespace

SampleAccounts::SampleAccounts(const QStringList& registered)
    : m_registered(registered.begin(), registered.end())
{
}

std::optional<Reply> SampleAccounts::answer(const TestHttpServer::Request& request)
{
    static const QByteArray checkPrefix("/account/checkPhone/");
    const QByteArray path = request.path();
    // One lock covers every route because sms and signUp change the shared set and map.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (path.startsWith(checkPrefix))
        return checkPhone(QString::fromUtf8(path.mid(checkPrefix.size())));
    if (path == "/sms/api/sms/verify_smscode.php")
        return sms(request.query());
    if (path == "/account/signup.do")
        return signUp(request.body);
    if (path == "/account/modifyPassword.do")
        return changePassword(request.body);
    return std::nullopt;
}

Reply SampleAccounts::checkPhone(const QString& number)
{
    if (!isNumber(number))
        return accountReply(BadNumber, QStringLiteral("手机号输入有误"));
    if (!m_registered.contains(number))
        return accountReply(NotRegistered, QStringLiteral("该手机号尚未注册"));
    return accountReply();
}

Reply SampleAccounts::sms(const QByteArray& query)
{
    const QString number = field(query, "phone");
    const QString act = field(query, "act");
    if (!isNumber(number))
        return smsReply(kSmsFailed);
    if (act == QLatin1String("sendSms")) {
        // The first id is "1", the next "2"; a second send to a number replaces its id, so only
        // the latest verifies.
        const QString sequence = QString::number(++m_sent);
        m_sequenceOf.insert(number, sequence);
        return smsReply(0, QJsonObject{{"seq_id", sequence}});
    }
    if (act == QLatin1String("verifySms")) {
        // The non-empty test stops a number never sent a code, whose value() is empty, from
        // matching an empty seq_id.
        const bool matches = field(query, "verifycode") == demoCode()
                             && m_sequenceOf.value(number) == field(query, "seq_id") && !field(query, "seq_id").isEmpty();
        return smsReply(matches ? 0 : kSmsFailed);
    }
    return smsReply(kSmsFailed);
}

std::optional<Reply> SampleAccounts::refusedCode(const QString& number, const QString& code) const
{
    if (!isNumber(number))
        return accountReply(BadNumber, QStringLiteral("手机号输入有误"));
    // Only asks that some code was sent to the number, not which sequence id; a bad number is
    // reported first.
    if (code != demoCode() || !m_sequenceOf.contains(number))
        return accountReply(WrongCode, QStringLiteral("验证码错误"));
    return std::nullopt;
}

Reply SampleAccounts::signUp(const QByteArray& form)
{
    const QString number = field(form, "loginname");
    if (m_registered.contains(number))
        return accountReply(AlreadyRegistered, QStringLiteral("该手机号已注册"));
    if (std::optional<Reply> refused = refusedCode(number, field(form, "verifycode")))
        return *refused;
    m_registered.insert(number);
    return accountReply();
}

Reply SampleAccounts::changePassword(const QByteArray& form)
{
    const QString number = field(form, "loginname");
    // A malformed number skips this and gets BadNumber from refusedCode.
    if (isNumber(number) && !m_registered.contains(number))
        return accountReply(NotRegistered, QStringLiteral("该手机号尚未注册"));
    if (std::optional<Reply> refused = refusedCode(number, field(form, "verifycode")))
        return *refused;
    return accountReply();
}
