// Replies of the account service as the HTTP client hands them over (the
// body's JSON object, empty when it is none), read as every reply kind: the
// sign-in, the simple reply and the SMS service's reply.
#include "FuzzInput.h"
#include "QtJsonLeak.h"
#include "details/AccountReplies.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QJsonObject object = QJsonDocument::fromJson(FuzzInput::bytes(data, size)).object();

    const SignInReply signIn = SignInReply::fromJson(object);
    FUZZ_CHECK(!signIn.accepted || signIn.userId > 0);
    FUZZ_CHECK(signIn.userId >= 0 && signIn.userId <= (qint64(1) << 53));

    const AccountReply reply = AccountReply::fromJson(object);
    FUZZ_CHECK(!reply.success || (reply.code == -9999 && reply.msg.isEmpty()));

    // What a failed SMS request logs.
    const AccountReplyV2 sms = AccountReplyV2::fromJson(object);
    QJsonDocument(sms.content).toJson(QJsonDocument::Compact);
    sms.content.value(QStringLiteral("seq_id")).toVariant().toString();
    return 0;
}
