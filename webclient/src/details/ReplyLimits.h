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
// keeps Qt from inflating one compressed anyway), and what it keeps unread is
// held to kReadBufferBytes. An answer compressed anyway is not the bytes
// asked for: every reader of this library refuses it (isEncoded).
namespace ReplyLimits {

// The unread part of an answer Qt keeps before it stops reading the socket.
constexpr qint64 kReadBufferBytes = 2 * 1024 * 1024;

// The longest body an API call takes: no real JSON answer comes near it.
constexpr qint64 kApiBodyBytes = 4 * 1024 * 1024;

// Sends request through manager, bounded as above.
QNetworkReply* get(QNetworkAccessManager& manager, QNetworkRequest request);
QNetworkReply* post(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& body);

// Whether the head of reply says that its body came in a coding: a
// "Content-Encoding" that names anything but "identity" (in any case, alone
// or in a list such as "gzip, identity"), or a "Transfer-Encoding" that names
// anything but "chunked" or "identity" (Qt takes chunks apart and nothing
// else: a body sent in "gzip" chunks reaches the reader compressed). Such a
// body is never taken, neither as it came nor inflated: a download fails
// before any of it is written, an API call gives nothing. Logged, with the
// address's path, when it does.
bool isEncoded(const QNetworkReply* reply);

} // namespace ReplyLimits
