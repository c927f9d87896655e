#include "details/ReplyLimits.h"

#include <QNetworkReply>

namespace ReplyLimits {

QNetworkReply* bounded(QNetworkReply* reply)
{
    reply->setReadBufferSize(kReadBufferBytes);
    return reply;
}

} // namespace ReplyLimits
