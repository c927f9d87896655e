#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// An object store for tests, on 127.0.0.1 at a free port, speaking the store's
// REST interface path-style ("/<bucket>/<key>?..."):
//   - multipart uploads: initiate, upload part, list parts (paged), complete
//     (part order, ETags and part sizes checked), abort;
//   - GET of stored objects, unsigned and with "Range" (also under a content
//     address: extra slashes before the key and an "@!<style>" after it are
//     ignored), so downloads can read uploads back;
//   - every other request must carry a valid header signature of the
//     configured account and a Date within 15 minutes of the store's clock
//     (403 otherwise), and a Content-MD5 that matches its body;
//   - unknown, completed or aborted upload ids get 404 NoSuchUpload;
//   - in memory, or kept in a folder (keepIn()) so that a store started again
//     on it holds the objects and open uploads still;
//   - failures on demand: fail or delay part N, refuse initiation, refuse
//     every request of a kind, drip answers byte by byte, answer compressed
//     whatever the client asked for (saying so, or not), a clock that is off.
// Runs on a thread of its own (the HTTP test server's); every call is
// thread-safe.
namespace fake {

class FakeObjectStore
{
public:
    struct Account
    {
        QString bucket = QStringLiteral("kx-test-bucket");
        QString accessKeyId = QStringLiteral("KXTESTKEY0000001");
        QString accessKeySecret = QStringLiteral("kxTestSecret0000000000000000001");
        QString avatarSalt = QStringLiteral("kxSaltA#2024");
    };

    // One request as the store handled it.
    struct Operation
    {
        enum Kind { Initiate, ListParts, UploadPart, Complete, Abort, GetObject, Other };
        Kind kind = Other;
        QByteArray key;
        QByteArray uploadId;    // for Initiate, the new id
        int partNumber = 0;     // UploadPart
        int maxParts = 0;       // ListParts
        int marker = 0;         // ListParts
        int status = 0;
        QByteArray errorCode;   // the <Code> of an error answer
        QByteArray userAgent;
    };

    FakeObjectStore();
    explicit FakeObjectStore(Account account);
    ~FakeObjectStore();

    FakeObjectStore(const FakeObjectStore&) = delete;
    FakeObjectStore& operator=(const FakeObjectStore&) = delete;

    bool isListening() const;
    quint16 port() const;
    const Account& account() const { return m_account; }
    // "http://127.0.0.1:<port>/<bucket>": where stored objects are read back.
    QString bucketAddress() const;

    // The client's settings for this store (group "ObjectStore" of the
    // program's settings file), with overrides applied.
    QVariantMap clientSettings(const QVariantMap& overrides = QVariantMap()) const;
    // Writes them into "<programFolder>/config/settings.ini" (owner-only).
    bool writeClientSettings(const QString& programFolder, const QVariantMap& overrides = QVariantMap()) const;

    // Failure injection. Failures and delays apply to every upload of that
    // part number until cleared. A delayed part is stored at once; only its
    // answer waits.
    void failPart(int partNumber, int status = 500);
    void delayPart(int partNumber, int delayMs);
    void refuseInitiate(bool refuse = true);
    // Every request of that kind is refused with status and this error document.
    void failOperation(Operation::Kind kind, int status, const QByteArray& code, const QByteArray& message);
    // Every answer to a request of that kind sends its body one byte every
    // msPerByte (the request itself is handled at once).
    void trickleAnswers(Operation::Kind kind, int msPerByte);
    // Every answer to a request of that kind comes compressed (gzip, with
    // "Content-Encoding: gzip" and the length of the compressed bytes),
    // whatever the client asked for. An object then comes whole (200), its
    // "Range" ignored, as from a server that compresses on the fly.
    void compressAnswers(Operation::Kind kind);
    // Every answer to a request of that kind comes compressed (gzip) without
    // saying so, as from a cache that keeps what it serves compressed: the
    // head stays that of the bytes asked for (a "Range" answered with "206"
    // and their "Content-Range"), only the "Content-Length" is that of the
    // compressed bytes, and there is no "Content-Encoding", or an empty one
    // with emptyEncoding.
    void compressAnswersSilently(Operation::Kind kind, bool emptyEncoding = false);
    // The store's clock runs this many seconds ahead of the machine's.
    void setClockSkew(int seconds);
    // At most this many parts in one listing page (1000 by default).
    void setListPageLimit(int parts);
    void clearFailures();

    // A read of a missing object whose key names a picture (".png", ".jpg",
    // ".jpeg") answers with this picture instead of 404, as a content host
    // for a demo whose sample pictures are not all stored. Empty: off.
    void setStandInPicture(const QByteArray& picture);

    // Keeps the objects and open uploads in folder from now on: adds what it
    // holds (written by an earlier store) and writes every change through.
    // False when the folder cannot be made or read.
    bool keepIn(const QString& folder);

    // Stored objects and open uploads.
    void putObject(const QByteArray& key, const QByteArray& content);
    bool hasObject(const QByteArray& key) const;
    QByteArray object(const QByteArray& key) const;
    QList<QByteArray> objectKeys() const;
    QList<QByteArray> openUploads() const;
    // The part numbers an open upload holds, ascending.
    QList<int> storedParts(const QByteArray& uploadId) const;
    // Loses a stored part, as a store that failed to keep it would.
    void forgetPart(const QByteArray& uploadId, int partNumber);

    QList<Operation> operations() const;
    QList<Operation> operations(Operation::Kind kind) const;
    // The operations as lines, to compare whole sequences: "<kind> <key>
    // <upload id> <status>", a part with its number after its kind
    // ("UploadPart 2 file/… 6F1C… 200"). lineOf() makes an expected one.
    QStringList operationLines() const;
    static QString lineOf(Operation::Kind kind, const QByteArray& key, const QByteArray& uploadId, int status,
                          int partNumber = 0);
    // The part numbers of the uploaded parts, in arrival order.
    QList<int> uploadedPartNumbers() const;
    void clearOperations();

    // Runs the caller's event loop until condition holds; false on time-out.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) const;
    // Until part partNumber has been received (stored, even when its answer waits).
    bool waitForPart(int partNumber, int timeoutMs = 5000) const;

private:
    class Store;
    Account m_account;
    std::shared_ptr<Store> m_store;
};

} // namespace fake
