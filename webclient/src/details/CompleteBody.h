#pragma once

#include <QtGlobal>

class QNetworkReply;

// A server that closes the connection in the middle of a body can make the
// network layer report a finished reply without error. A download checks the
// bytes it received against the announced length before it calls itself done.
namespace CompleteBody {

// False when reply announced a plain (not content-encoded) body length that
// differs from received.
bool check(const QNetworkReply* reply, qint64 received);

} // namespace CompleteBody
