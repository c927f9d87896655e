#pragma once

#include <QtGlobal>

class QNetworkReply;
class QNetworkRequest;

// What a download makes of the server's answer. Redirects are followed, never
// from https to http; any other status outside 2xx fails the download, and
// the body of such an answer (an error page) is never taken for the file.
namespace DownloadReply {

// Follow redirects, but none that would leave https.
void followSafeRedirects(QNetworkRequest& request);

// Whether the body is the file's data: a 2xx answer (or one without an HTTP
// status at all).
bool carriesData(const QNetworkReply* reply);

// Fails a finished reply that the network layer did not fail: a status
// outside 2xx gives TransferFailed. Otherwise code stays as it is.
int failureCode(const QNetworkReply* reply, int code);

// For a resume asked from offset: whether the server says there is nothing
// after it ("416" with "Content-Range: bytes */<offset>"), so the data held
// is the whole file.
bool nothingLeftAfter(const QNetworkReply* reply, qint64 offset);

} // namespace DownloadReply
