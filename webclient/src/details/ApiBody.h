#pragma once

#include <QByteArray>

#include <memory>

class QNetworkReply;

// The body of an API answer, read as it arrives and held to
// ReplyLimits::kApiBodyBytes. An answer that announces or sends more, or one
// sent compressed (ReplyLimits::isEncoded), is aborted at once and reads as
// no answer at all (a failed request), so a server cannot make a call take
// more than that, however much it sends, nor have bytes other than the answer
// taken for it. Used on the thread of the reply.
class ApiBody
{
public:
    // Starts reading reply. keep false drops what arrives: an answer nobody
    // looks at is still read, so that it ends.
    static std::shared_ptr<ApiBody> read(QNetworkReply* reply, bool keep);

    // The whole body once reply has finished (what it still holds included);
    // empty when it was refused.
    QByteArray take(QNetworkReply* reply);

private:
    explicit ApiBody(bool keep) : m_keep(keep) {}

    // As soon as the head is in: a compressed body or one announced too long.
    void checkHead(QNetworkReply* reply);
    // Appends what reply holds; false (and the reply aborted) past the limit.
    bool append(QNetworkReply* reply);
    void refuseTooLong(QNetworkReply* reply);
    void refuse(QNetworkReply* reply);

    QByteArray m_bytes;
    qint64 m_received = 0;
    bool m_keep;
    bool m_refused = false;
};
