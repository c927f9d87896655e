#pragma once

#include "DVNHttpGlobal.h"
#include "DownloadBounds.h"
#include "FileTransfer.h"
#include "RequestParams.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class DVNHttpImpl;

// The HTTP client of the API and the content host. GET and POST carry the
// common client parameters; the synchronous calls wait for their own reply
// in a nested event loop (user input held back) for at most 2000 ms: an
// answer not whole by then, or when the application's quit ends the wait,
// returns nothing, as a failed request, and so does one longer than 4 MiB
// (no real one comes near), cut off as soon as that is known. Every answer is
// asked for uncompressed; one sent compressed anyway (a "Content-Encoding"
// other than "identity") is neither inflated nor taken: a call gives nothing,
// as a failed request, and a download fails. What a reply has not read yet
// is held to a few MiB (the rest waits at the server), so memory stays small
// whatever a server sends. Use it on a thread with a Qt event loop.
class DVNHTTP_EXPORT DVNHttp
{
public:
    DVNHttp();
    // Cancels this client's outstanding requests.
    ~DVNHttp();

    DVNHttp(const DVNHttp&) = delete;
    DVNHttp& operator=(const DVNHttp&) = delete;

    // GET of url with params as its query; the body read.
    QByteArray get(const QString& url, const RequestParams& params);
    // GET of url followed by the path elements (each encoded); the body as a
    // JSON object (empty when it is none).
    QJsonObject get(const QString& url, const QStringList& path);
    QJsonObject getAsJson(const QString& url, const RequestParams& params);
    // POST of params as a form body to url; the body read.
    QByteArray post(const QString& url, const RequestParams& params);
    QJsonObject postAsJson(const QString& url, const RequestParams& params);
    // GET without waiting; the answer is not looked at, and the request is
    // given up at the same time-out as a synchronous call's.
    void getAsync(const QString& url, const RequestParams& params);

    // Every download is at most maxBytes long (DownloadBounds.h names the
    // bound of each kind): a longer announced length fails it at once, and
    // so does data past maxBytes, which is never written; a file sent
    // compressed fails it at once too, before any of it is written. A file is
    // all the bytes from where the download asked to the file's end: a "206"
    // answer whose "Content-Range" names other bytes, or a body other than
    // its head announced (its "Content-Length" or that span), fails it, and
    // so does a file shorter than the least of its lengths where a record
    // gives its size (DownloadBounds::ofRecord). Like every failure these
    // leave no file behind (a resumed download loses what it held) and end
    // with 1004, a body cut short of its announced length with
    // RemoteHostClosedError.

    // Downloads url into path and waits: 0 on success, 599 (folder), 600
    // (file), 1004 (no data for 30000 ms, the file could not be written, it
    // came compressed or as a part of the file, or it is longer than any the
    // system keeps) or the network error code.
    int downloadFile(const QString& url, const QString& path);
    // Resumable downloads that report to sink (".kx" data file, ".kx.config"
    // marker, "Range" from the data held, also from 0; 30000 ms stall limit),
    // of a file of lengths (at most the bound of its kind, or exactly the size
    // its record gives).
    FileTransferController* downloadFile(const QString& url, const QString& path, FileTransferSink* sink,
                                         const DownloadBounds::Lengths& lengths = DownloadBounds::kFile);
    FileTransferController* complexDownloadFile(const QString& url, const QString& path, FileTransferSink* sink,
                                                const DownloadBounds::Lengths& lengths = DownloadBounds::kFile);
    // An installer package: the resumable download, but only from an http or
    // https address (every redirect too, never from https to http).
    FileTransferController* downloadPackage(const QString& url, const QString& path, qint64 maxBytes,
                                            FileTransferSink* sink);
    // Replaces a file at path when it succeeds; reports no progress.
    FileTransferController* downloadAvatar(const QString& url, const QString& path, FileTransferSink* sink,
                                           qint64 maxBytes = DownloadBounds::kPicture);

private:
    DVNHttpImpl* d;
};
