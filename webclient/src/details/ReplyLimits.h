#pragma once

#include <QtGlobal>

class QNetworkReply;

// What the network layer may hold of a server's answer. Qt reads the socket
// on a thread of its own and, left alone, keeps whatever the program has not
// read yet: a server faster than the disk, or an answer without end, would
// fill memory. Every reply of this library is bounded when it is made, on the
// thread that made it.
namespace ReplyLimits {

// The unread part of an answer Qt keeps before it stops reading the socket.
constexpr qint64 kReadBufferBytes = 2 * 1024 * 1024;

// The longest body an API call takes: no real JSON answer comes near it.
constexpr qint64 kApiBodyBytes = 4 * 1024 * 1024;

// Bounds what reply keeps unread to kReadBufferBytes; returns reply.
QNetworkReply* bounded(QNetworkReply* reply);

} // namespace ReplyLimits
