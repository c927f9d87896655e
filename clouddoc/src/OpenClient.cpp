#include "details/OpenClient.h"

#include "details/CloudLog.h"

#include "HXRClient.h"


bool openCloudClient(HXRClient& client, const QString& userId)
{
    if (client.open(userId, nullptr))
        return true;
    qCDebug(lcCloudDoc).noquote() << "open client failed , userId " + userId;
    return false;
}

void logRefusedReply(const NetResponse& response)
{
    if (response.code() != 0)
        qCDebug(lcCloudDoc).noquote() << QStringLiteral("response failed , cmd %1,code%2").arg(response.cmd()).arg(response.code());
}
