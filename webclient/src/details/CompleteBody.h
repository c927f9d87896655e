#pragma once

#include <QtGlobal>

class QNetworkReply;

// A server that closes the connection in the middle of a body can make the
// network layer report a finished reply without error. A download checks the
// bytes it received against what the answer's head announced before it calls
// itself done. A download takes only a body sent as it is (a compressed one is
// refused first, ReplyLimits::isEncoded), so the announced length is that of
// the bytes received.
namespace CompleteBody {

// False when reply announced a body length that differs from received: its
// "Content-Length", or for a "206" answer without one the length of the span
// its "Content-Range" names.
bool check(const QNetworkReply* reply, qint64 received);

} // namespace CompleteBody
