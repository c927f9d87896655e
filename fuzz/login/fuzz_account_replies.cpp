// Replies of the account service as the HTTP client hands them over (the
// body's JSON object, empty when it is none), read as every reply kind: the
// sign-in, the simple reply and the SMS service's reply. Each reading, sent
// back as a reply of its kind, reads back the same: no reader keeps a value
// its own kind of reply cannot carry. Numbers and texts go through JSON text;
// the SMS reply's content, any object, is compared as read, since Qt's writer
// rounds whole numbers above 2^53 inside it, which says nothing of a reader.
#include "FuzzInput.h"
#include "QtJsonLeak.h"
#include "details/AccountReplies.h"

#include <QJsonDocument>

namespace {

// The object as it arrives after a trip through JSON text.
QJsonObject throughText(const QJsonObject& object)
{
    return QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact)).object();
}

void checkSignIn(const QJsonObject& object)
{
    const SignInReply signIn = SignInReply::fromJson(object);
    FUZZ_CHECK(!signIn.accepted || signIn.userId > 0);
    FUZZ_CHECK(signIn.userId >= 0 && signIn.userId <= (qint64(1) << 53));
    const SignInReply again = SignInReply::fromJson(throughText(
        {{QStringLiteral("success"), signIn.accepted}, {QStringLiteral("uid"), double(signIn.userId)},
         {QStringLiteral("code"), signIn.code}}));
    FUZZ_CHECK(again.accepted == signIn.accepted && again.userId == signIn.userId && again.code == signIn.code);
}

void checkReply(const QJsonObject& object)
{
    const AccountReply reply = AccountReply::fromJson(object);
    FUZZ_CHECK(!reply.success || (reply.code == -9999 && reply.msg.isEmpty()));
    const AccountReply again = AccountReply::fromJson(throughText(
        {{QStringLiteral("success"), reply.success}, {QStringLiteral("code"), reply.code},
         {QStringLiteral("msg"), reply.msg}}));
    FUZZ_CHECK(again.success == reply.success && again.code == reply.code && again.msg == reply.msg);
}

void checkSms(const QJsonObject& object)
{
    const AccountReplyV2 sms = AccountReplyV2::fromJson(object);
    const QJsonObject sent{{QStringLiteral("error"), sms.error}, {QStringLiteral("message"), sms.message},
                           {QStringLiteral("content"), sms.content}};
    const AccountReplyV2 again = AccountReplyV2::fromJson(throughText(sent));
    FUZZ_CHECK(again.error == sms.error && again.message == sms.message);
    FUZZ_CHECK(AccountReplyV2::fromJson(sent).content == sms.content);
    // What a failed SMS request logs.
    QJsonDocument(sms.content).toJson(QJsonDocument::Compact);
    sms.content.value(QStringLiteral("seq_id")).toVariant().toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QJsonObject object = QJsonDocument::fromJson(FuzzInput::bytes(data, size)).object();
    checkSignIn(object);
    checkReply(object);
    checkSms(object);
    return 0;
}
