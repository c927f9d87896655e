#include "details/AccountReplies.h"

#include <cmath>

namespace {

// The largest integer a JSON number carries exactly.
constexpr double kLargestExactId = 9007199254740992.0;

// The user id of a reply: a positive whole number, 0 when there is none.
qint64 replyUserId(const QJsonValue& value)
{
    const double number = value.toDouble(0);
    if (!(number >= 1 && number <= kLargestExactId) || std::floor(number) != number)
        return 0;
    return qint64(number);
}

} // namespace

AccountReply AccountReply::fromJson(const QJsonObject& object)
{
    AccountReply reply;
    reply.success = object.value(QStringLiteral("success")).toBool(false);
    if (reply.success)
        return reply;
    reply.code = object.value(QStringLiteral("code")).toInt(-9999);
    reply.msg = object.value(QStringLiteral("msg")).toString();
    return reply;
}

AccountReplyV2 AccountReplyV2::fromJson(const QJsonObject& object)
{
    AccountReplyV2 reply;
    reply.error = object.value(QStringLiteral("error")).toInt(-9999);
    reply.message = object.value(QStringLiteral("message")).toString();
    reply.content = object.value(QStringLiteral("content")).toObject();
    return reply;
}

SignInReply SignInReply::fromJson(const QJsonObject& object)
{
    SignInReply reply;
    const bool success = object.value(QStringLiteral("success")).toBool(false);
    reply.userId = replyUserId(object.value(QStringLiteral("uid")));
    reply.accepted = success && reply.userId > 0;
    // An acceptance without a user id cannot be signed in with; it reads like
    // a reply that never came.
    if (!success)
        reply.code = object.value(QStringLiteral("code")).toInt(0);
    return reply;
}
