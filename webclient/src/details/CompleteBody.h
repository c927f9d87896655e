#pragma once

#include <QtGlobal>

class QNetworkReply;
class QString;

// A server that closes the connection in the middle of a body can make the
// network layer report a finished reply without error. A download checks the
// bytes it received against what the answer's head announced before it calls
// itself done. A download takes only a body sent as it is (a compressed one is
// refused first, ReplyLimits::isEncoded), so the announced length is that of
// the bytes received.
namespace CompleteBody {

// Whether reply's head announced the length of its body, and which: its
// "Content-Length", or for a "206" answer without one the length of the span
// its "Content-Range" names.
bool announcedLength(const QNetworkReply* reply, qint64& length);

// False when reply announced a body length that differs from received.
bool check(const QNetworkReply* reply, qint64 received);

// Whether received passes the body length reply announced (a body in chunks,
// or ending with the connection, that goes on past its span): such data is
// not the file, and a download stops at once instead of writing it. Logged
// with file when it does.
bool runsPast(const QNetworkReply* reply, qint64 received, const QString& file);

} // namespace CompleteBody
