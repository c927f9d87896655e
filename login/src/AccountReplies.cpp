#include "details/AccountReplies.h"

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
