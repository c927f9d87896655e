#pragma once

#include <QtGlobal>

class QByteArray;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// What the network layer may hold of a server's answer. Qt reads the socket
// on a thread of its own and, left alone, keeps whatever the program has not
// read yet: a server faster than the disk, or an answer without end, would
// fill memory. And it inflates a compressed answer before anyone reads it,
// past every bound here: a few kB can inflate to gigabytes. Every reply of
// this library is made here, on the thread that uses it: it asks for the
// answer as the server holds it ("Accept-Encoding: identity", which also
// keeps Qt from inflating one compressed anyway: it is handed over as sent),
// and what it keeps unread is held to kReadBufferBytes.
namespace ReplyLimits {

// The unread part of an answer Qt keeps before it stops reading the socket.
constexpr qint64 kReadBufferBytes = 2 * 1024 * 1024;

// The longest body an API call takes: no real JSON answer comes near it.
constexpr qint64 kApiBodyBytes = 4 * 1024 * 1024;

// Sends request through manager, bounded as above.
QNetworkReply* get(QNetworkAccessManager& manager, QNetworkRequest request);
QNetworkReply* post(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& body);

} // namespace ReplyLimits
