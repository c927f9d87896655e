/*
 * Emulates one bucket of a multipart object store over TestHttpServer for tests. Store::handle()
 * is installed as the server's handler and runs on the server's thread, while the FakeObjectStore
 * methods run on the test's thread; both take Store::lock before touching its fields. handle()
 * classifies each request by method and query into an Operation (object read, initiate, part
 * listing, part upload, completion or abort). It checks authorization through StoreAuth, applies
 * any injected failure, delay, trickle or compression, and logs the outcome. Objects and open
 * uploads live in memory and, after keepIn(), are mirrored to a StoreFolder.
 */
#include "FakeObjectStore.h"

#include "WaitUntil.h"
#include "details/StoreAuth.h"
#include "details/StoreFolder.h"
#include "details/StoreReplies.h"

#include "TestHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSettings>
#include <QUuid>
#include <QXmlStreamReader>

#include <memory>

namespace fake {

namespace {

using Reply = TestHttpServer::Reply;
using Request = TestHttpServer::Request;
using Operation = FakeObjectStore::Operation;

// Largest listing page, and the page size used when max-parts is missing or not positive;
// setListPageLimit() can only lower it.
const int kMaxListPage = 1000;
// Part numbers must lie between 1 and this bound, inclusive.
const int kMaxPartNumber = 10000;
// Every part named in a completion except the last must hold at least 102400 bytes.
const int kMinPartSize = 100 * 1024;

// The ETag is computed when the part arrives, so a completion is compared against what was
// actually received.
struct StoredPart
{
    QByteArray data;
    QByteArray etag; // quoted upper-case MD5
};

// key is the key the upload was started for; every later call must name the same key or it gets
// NoSuchUpload. Parts are kept in ascending number order by the QMap, which listParts relies on,
// and re-sending a number replaces the earlier part.
struct OpenUpload
{
    QByteArray key;
    QMap<int, StoredPart> parts;
};

// Hex MD5 in upper case wrapped in double quotes, matching the form bareEtag() compares.
QByteArray etagOf(const QByteArray& data)
{
    return '"' + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper() + '"';
}

QByteArray bareEtag(QByteArray etag)
{
    // Strips whitespace and one pair of surrounding quotes, then upper-cases, so "\"abc\"" and
    // "ABC" compare equal.
    etag = etag.trimmed();
    if (etag.startsWith('"') && etag.endsWith('"') && etag.size() >= 2)
        etag = etag.mid(1, etag.size() - 2);
    return etag.toUpper();
}

// Query parameters, percent-decoded; a name without "=" has a null value.
QMap<QByteArray, QByteArray> queryOf(const Request& request)
{
    // For example, "uploads&partNumber=3&k=a%2Fb" gives uploads mapped to null, partNumber to "3"
    // and k to "a/b". Flags such as "uploads" count through contains(), and a later duplicate name
    // replaces an earlier one.
    QMap<QByteArray, QByteArray> params;
    if (!request.hasQuery())
        return params;
    for (const QByteArray& pair : request.query().split('&')) {
        if (pair.isEmpty())
            continue;
        const int equals = pair.indexOf('=');
        const QByteArray name = QByteArray::fromPercentEncoding(equals < 0 ? pair : pair.left(equals));
        params.insert(name, equals < 0 ? QByteArray() : QByteArray::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return params;
}

// The parts a completion names, in its order; false for a body that is no such list.
bool readCompletion(const QByteArray& body, QList<QPair<int, QByteArray>>& parts)
{
    // Each Part start resets number and etag, and at its end both must be set. For example,
    // <Part><PartNumber>2</PartNumber><ETag>"x"</ETag></Part> appends (2, "\"x\""). A non-integer
    // PartNumber fails at once, and elements outside these are ignored. Order is not checked here;
    // complete() checks it.
    QXmlStreamReader xml(body);
    int number = -1;
    QByteArray etag;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Part")) {
            number = -1;
            etag.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("PartNumber")) {
            bool ok = false;
            number = xml.readElementText().trimmed().toInt(&ok);
            if (!ok)
                return false;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("ETag")) {
            etag = xml.readElementText().trimmed().toUtf8();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("Part")) {
            if (number < 0 || etag.isEmpty())
                return false;
            parts.append(qMakePair(number, etag));
        }
    }
    return !xml.hasError();
}

} // namespace

class FakeObjectStore::Store
{
public:
    explicit Store(const Account& account)
        : auth(account)
    {
        // handle() runs on the server's thread, so it takes lock itself.
        server.setHandler([this](const Request& request) { return handle(request); });
    }

    ~Store() = default;

    Reply handle(const Request& request);

    // Guards every field below; handle() holds it for a whole request, and each FakeObjectStore
    // accessor holds it for its own call.
    mutable QMutex lock;
    StoreAuth auth;
    QMap<QByteArray, QByteArray> objects;
    QByteArray standInPicture;
    QMap<QByteArray, OpenUpload> uploads;
    QList<Operation> log;
    // Part number to the HTTP status sent instead of storing that part.
    QMap<int, int> failingParts;
    // Part number to milliseconds the stored part's answer is held back.
    QMap<int, int> delayedParts;
    bool refusingInitiate = false;
    QMap<int, Reply> failingOperations; // by Operation::Kind
    QMap<int, int> tricklingAnswers;    // by Operation::Kind: ms a byte
    QSet<int> compressedAnswers;        // by Operation::Kind
    QMap<int, bool> silentlyCompressed; // by Operation::Kind: whether an empty "Content-Encoding" comes
    int listPageLimit = kMaxListPage;
    std::unique_ptr<StoreFolder> folder; // null: in memory only
    TestHttpServer server; // last: its thread stops before the state goes

private:
    Reply record(Operation operation, const Reply& reply);
    // reply recorded, then compressed when its kind's answers are, saying so
    // or not.
    Reply answer(const Operation& operation, const Reply& reply);
    Reply initiate(Operation& operation);
    Reply listParts(Operation& operation, const QMap<QByteArray, QByteArray>& params);
    Reply uploadPart(const Operation& operation, const Request& request);
    Reply complete(const Operation& operation, const Request& request);
    Reply abort(const Operation& operation);
    Reply getObject(QByteArray key, const QByteArray& range);
};

// The operation is a copy, so filling status and errorCode here changes only the logged entry. The
// reply is returned unchanged.
Reply FakeObjectStore::Store::record(Operation operation, const Reply& reply)
{
    operation.status = reply.status;
    operation.errorCode = StoreReplies::errorCodeOf(reply.body);
    log.append(operation);
    return reply;
}

// The log records the uncompressed reply. When both kinds of compression are set for one kind,
// silent compression wins.
Reply FakeObjectStore::Store::answer(const Operation& operation, const Reply& reply)
{
    const Reply recorded = record(operation, reply);
    if (silentlyCompressed.contains(operation.kind))
        return StoreReplies::gzippedSilently(recorded, silentlyCompressed.value(operation.kind));
    return compressedAnswers.contains(operation.kind) ? StoreReplies::gzipped(recorded) : recorded;
}

Reply FakeObjectStore::Store::handle(const Request& request)
{
    // Holding the lock for the whole request makes each operation's effect and log entry appear
    // together to the test thread. For example, bucket "b" and path "/b/dir%2Fx.bin" give key
    // "dir/x.bin". A path outside the bucket is logged without a kind being set here.
    QMutexLocker guard(&lock);
    Operation operation;
    operation.userAgent = request.header("User-Agent");

    const QByteArray path = QByteArray::fromPercentEncoding(request.path());
    const QByteArray prefix = '/' + auth.account().bucket.toUtf8() + '/';
    if (!path.startsWith(prefix))
        return record(operation, StoreReplies::error(404, "NoSuchBucket", "The specified bucket does not exist."));
    const QByteArray key = path.mid(prefix.size());
    const QMap<QByteArray, QByteArray> params = queryOf(request);
    operation.key = key;
    operation.uploadId = params.value("uploadId");

    const QByteArray& method = request.method;
    // Object reads are answered before auth.check, so they need no signature. While GetObject
    // answers are compressed, Range is dropped so the whole object is sent.
    if (method == "GET" && !params.contains("uploadId")) {
        operation.kind = Operation::GetObject;
        const bool compressed = compressedAnswers.contains(Operation::GetObject);
        return answer(operation, getObject(key, compressed ? QByteArray() : request.header("Range")));
    }
    // The order decides ties: a POST with "uploads" initiates even if uploadId is present, and a
    // GET with uploadId lists parts. A PUT lacking uploadId or partNumber gets 405.
    if (method == "POST" && params.contains("uploads"))
        operation.kind = Operation::Initiate;
    else if (method == "POST" && params.contains("uploadId"))
        operation.kind = Operation::Complete;
    else if (method == "PUT" && params.contains("uploadId") && params.contains("partNumber"))
        operation.kind = Operation::UploadPart;
    else if (method == "GET")
        operation.kind = Operation::ListParts;
    else if (method == "DELETE" && params.contains("uploadId"))
        operation.kind = Operation::Abort;
    else
        return record(operation, StoreReplies::error(405, "MethodNotAllowed", "The request is not supported here."));

    // A refusal is logged but neither compressed nor trickled, since it skips answer() and dripMs.
    const Reply refused = auth.check(request, key, params);
    if (refused.status != 200)
        return record(operation, refused);

    // A missing partNumber reads as 0 for every kind.
    operation.partNumber = params.value("partNumber").toInt();
    Reply reply;
    // An injected failure replaces the real work, so nothing is stored or removed, yet it still
    // gets trickling and compression below.
    if (failingOperations.contains(operation.kind)) {
        reply = failingOperations.value(operation.kind);
    } else {
        switch (operation.kind) {
        case Operation::Initiate: reply = initiate(operation); break;
        case Operation::ListParts: reply = listParts(operation, params); break;
        case Operation::UploadPart: reply = uploadPart(operation, request); break;
        case Operation::Complete: reply = complete(operation, request); break;
        default: reply = abort(operation); break;
        }
    }
    // A value of 0 leaves the answer written in one piece.
    reply.dripMs = tricklingAnswers.value(operation.kind, 0);
    return answer(operation, reply);
}

// The id is the hex of a random UUID's 16 bytes, which is 32 upper-case characters. Setting it on
// the operation lets the log show it. The folder write comes first, so an upload that cannot be
// kept is never opened in memory.
Reply FakeObjectStore::Store::initiate(Operation& operation)
{
    if (refusingInitiate)
        return StoreReplies::error(403, "AccessDenied", "Initiation is refused.");
    operation.uploadId = QUuid::createUuid().toRfc4122().toHex().toUpper();
    if (folder && !folder->writeUpload(operation.uploadId, operation.key))
        return StoreReplies::error(500, "InternalError", "The upload cannot be kept.");
    uploads.insert(operation.uploadId, OpenUpload{operation.key, {}});
    return StoreReplies::initiated(auth.account().bucket.toUtf8(), operation.key, operation.uploadId);
}

// max-parts that is missing, non-numeric or not positive becomes 1000, then is capped by
// listPageLimit. For example, with parts 1 to 5, marker 2 and maxParts 2, the page holds 3 and 4,
// part 5 sets truncated, and nextMarker is 4. Truncation is reported only when a further part
// exists, and an empty page keeps the marker.
Reply FakeObjectStore::Store::listParts(Operation& operation, const QMap<QByteArray, QByteArray>& params)
{
    const auto upload = uploads.constFind(operation.uploadId);
    if (upload == uploads.constEnd() || upload->key != operation.key)
        return StoreReplies::noSuchUpload();
    bool ok = false;
    int maxParts = params.value("max-parts").toInt(&ok);
    if (!ok || maxParts <= 0)
        maxParts = kMaxListPage;
    maxParts = qMin(maxParts, listPageLimit);
    const int marker = params.value("part-number-marker").toInt();
    operation.maxParts = maxParts;
    operation.marker = marker;

    QList<StoreReplies::ListedPart> page;
    bool truncated = false;
    for (auto part = upload->parts.constBegin(); part != upload->parts.constEnd(); ++part) {
        if (part.key() <= marker)
            continue;
        if (page.size() == maxParts) {
            truncated = true;
            break;
        }
        page.append(StoreReplies::ListedPart{part.key(), part->etag, part->data.size()});
    }
    const int nextMarker = page.isEmpty() ? marker : page.last().number;
    return StoreReplies::partListing(auth.account().bucket.toUtf8(), operation.key, operation.uploadId, marker,
                                     nextMarker, maxParts, truncated, page);
}

// The checks run in order: upload and key, number range, injected failure. Only then is the part
// hashed, mirrored and stored. The delay is set on the reply, so the part is already stored while
// its answer is held back.
Reply FakeObjectStore::Store::uploadPart(const Operation& operation, const Request& request)
{
    auto upload = uploads.find(operation.uploadId);
    if (upload == uploads.end() || upload->key != operation.key)
        return StoreReplies::noSuchUpload();
    if (operation.partNumber < 1 || operation.partNumber > kMaxPartNumber)
        return StoreReplies::error(400, "InvalidArgument", "Part number must be between 1 and 10000.");
    if (failingParts.contains(operation.partNumber))
        return StoreReplies::error(failingParts.value(operation.partNumber), "InternalError", "Injected failure.");
    const QByteArray etag = etagOf(request.body);
    if (folder && !folder->writePart(operation.uploadId, operation.partNumber, request.body))
        return StoreReplies::error(500, "InternalError", "The part cannot be kept.");
    upload->parts.insert(operation.partNumber, StoredPart{request.body, etag});
    Reply reply = StoreReplies::partStored(etag);
    reply.delayMs = delayedParts.value(operation.partNumber, 0);
    return reply;
}

// Numbers must rise strictly from at least 1: 1,3 passes, while 3,1 or 2,2 gives InvalidPartOrder.
// Each named part must be stored with a matching ETag, ignoring quotes and case. Stored parts that
// are not named are left out of the object.
Reply FakeObjectStore::Store::complete(const Operation& operation, const Request& request)
{
    const auto upload = uploads.constFind(operation.uploadId);
    if (upload == uploads.constEnd() || upload->key != operation.key)
        return StoreReplies::noSuchUpload();
    QList<QPair<int, QByteArray>> named;
    if (!readCompletion(request.body, named) || named.isEmpty())
        return StoreReplies::error(400, "MalformedXML", "The completion names no parts.");
    QByteArray content;
    int previous = 0;
    for (int i = 0; i < named.size(); ++i) {
        const int number = named.at(i).first;
        if (number <= previous)
            return StoreReplies::error(400, "InvalidPartOrder", "The parts are not in ascending order.");
        previous = number;
        const auto part = upload->parts.constFind(number);
        if (part == upload->parts.constEnd() || bareEtag(part->etag) != bareEtag(named.at(i).second))
            return StoreReplies::error(400, "InvalidPart", "A named part is not stored or its ETag differs.");
        if (i + 1 < named.size() && part->data.size() < kMinPartSize)
            return StoreReplies::error(400, "EntityTooSmall", "A part other than the last is too small.");
        content += part->data;
    }
    // The folder write precedes any change in memory, so a failed write leaves the upload open for
    // another attempt.
    if (folder && !folder->writeObject(operation.key, content))
        return StoreReplies::error(500, "InternalError", "The object cannot be kept.");
    objects.insert(operation.key, content);
    // The upload is closed, so repeating the completion gets NoSuchUpload.
    uploads.remove(operation.uploadId);
    if (folder)
        folder->removeUpload(operation.uploadId);
    return StoreReplies::completed(auth.account().bucket.toUtf8(), operation.key, etagOf(content));
}

Reply FakeObjectStore::Store::abort(const Operation& operation)
{
    const auto upload = uploads.constFind(operation.uploadId);
    if (upload == uploads.constEnd() || upload->key != operation.key)
        return StoreReplies::noSuchUpload();
    // Returns 204 with no body after removing the upload from memory and the folder.
    uploads.remove(operation.uploadId);
    if (folder)
        folder->removeUpload(operation.uploadId);
    return Reply::withStatus(204);
}

Reply FakeObjectStore::Store::getObject(QByteArray key, const QByteArray& range)
{
    // A content address may add slashes before the key and a style after it.
    while (key.startsWith('/'))
        key.remove(0, 1);
    // For example, "//a/b.png@!thumb" becomes "a/b.png@!thumb", then "a/b.png" if that is still
    // unknown. The cut needs "@!" after the first character.
    if (!objects.contains(key)) {
        const int style = key.lastIndexOf("@!");
        if (style > 0)
            key.truncate(style);
    }
    if (!objects.contains(key)) {
        const QByteArray lower = key.toLower();
        if (!standInPicture.isEmpty()
            && (lower.endsWith(".png") || lower.endsWith(".jpg") || lower.endsWith(".jpeg")))
            return StoreReplies::objectContent(standInPicture, range);
        return StoreReplies::error(404, "NoSuchKey", "The specified key does not exist.");
    }
    return StoreReplies::objectContent(objects.value(key), range);
}

FakeObjectStore::FakeObjectStore()
    : FakeObjectStore(Account())
{
}

FakeObjectStore::FakeObjectStore(Account account)
    : m_account(std::move(account))
    , m_store(std::make_shared<Store>(m_account))
{
}

FakeObjectStore::~FakeObjectStore() = default;

bool FakeObjectStore::isListening() const
{
    return m_store->server.isListening();
}

quint16 FakeObjectStore::port() const
{
    return m_store->server.port();
}

QString FakeObjectStore::bucketAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port()).arg(m_account.bucket);
}

QVariantMap FakeObjectStore::clientSettings(const QVariantMap& overrides) const
{
    QVariantMap settings{
        {QStringLiteral("Scheme"), QStringLiteral("http")},
        {QStringLiteral("Endpoint"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("Port"), int(port())},
        {QStringLiteral("Bucket"), m_account.bucket},
        {QStringLiteral("AccessKeyId"), m_account.accessKeyId},
        {QStringLiteral("AccessKeySecret"), m_account.accessKeySecret},
        {QStringLiteral("AvatarSalt"), m_account.avatarSalt},
        {QStringLiteral("BucketAddress"), bucketAddress()},
    };
    // Overrides are applied after the defaults, so overriding "Bucket" changes only that key.
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it)
        settings.insert(it.key(), it.value());
    return settings;
}

bool FakeObjectStore::writeClientSettings(const QString& programFolder, const QVariantMap& overrides) const
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("config/settings.ini"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QSettings settings(file, QSettings::IniFormat);
        // Removing the whole group first keeps stale keys from an earlier write. The scope closes
        // the QSettings before the permissions change, which leave the file readable and writable
        // by its owner only.
        settings.remove(QStringLiteral("ObjectStore"));
        settings.beginGroup(QStringLiteral("ObjectStore"));
        const QVariantMap values = clientSettings(overrides);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void FakeObjectStore::failPart(int partNumber, int status)
{
    QMutexLocker guard(&m_store->lock);
    // The part is then refused with this status until clearFailures().
    m_store->failingParts.insert(partNumber, status);
}

void FakeObjectStore::delayPart(int partNumber, int delayMs)
{
    QMutexLocker guard(&m_store->lock);
    // The part is stored at once; only its answer waits.
    m_store->delayedParts.insert(partNumber, delayMs);
}

void FakeObjectStore::refuseInitiate(bool refuse)
{
    QMutexLocker guard(&m_store->lock);
    m_store->refusingInitiate = refuse;
}

void FakeObjectStore::failOperation(Operation::Kind kind, int status, const QByteArray& code,
                                    const QByteArray& message)
{
    QMutexLocker guard(&m_store->lock);
    // Every operation of this kind is answered with the error before any state changes.
    m_store->failingOperations.insert(kind, StoreReplies::error(status, code, message));
}

void FakeObjectStore::trickleAnswers(Operation::Kind kind, int msPerByte)
{
    QMutexLocker guard(&m_store->lock);
    // Becomes the reply's dripMs; for example, 5 ms a byte spreads a 100-byte body over about half
    // a second.
    m_store->tricklingAnswers.insert(kind, msPerByte);
}

void FakeObjectStore::compressAnswers(Operation::Kind kind)
{
    QMutexLocker guard(&m_store->lock);
    m_store->compressedAnswers.insert(kind);
}

void FakeObjectStore::compressAnswersSilently(Operation::Kind kind, bool emptyEncoding)
{
    QMutexLocker guard(&m_store->lock);
    m_store->silentlyCompressed.insert(kind, emptyEncoding);
}

void FakeObjectStore::setClockSkew(int seconds)
{
    QMutexLocker guard(&m_store->lock);
    m_store->auth.setClockSkew(seconds);
}

void FakeObjectStore::setListPageLimit(int parts)
{
    QMutexLocker guard(&m_store->lock);
    // Clamped to 1 through 1000, so 0 becomes 1 and 5000 becomes 1000.
    m_store->listPageLimit = qBound(1, parts, kMaxListPage);
}

void FakeObjectStore::clearFailures()
{
    QMutexLocker guard(&m_store->lock);
    m_store->failingParts.clear();
    m_store->delayedParts.clear();
    m_store->refusingInitiate = false;
    m_store->failingOperations.clear();
    m_store->tricklingAnswers.clear();
    m_store->compressedAnswers.clear();
    m_store->silentlyCompressed.clear();
    m_store->auth.setClockSkew(0);
    m_store->listPageLimit = kMaxListPage;
}

void FakeObjectStore::setStandInPicture(const QByteArray& picture)
{
    QMutexLocker guard(&m_store->lock);
    m_store->standInPicture = picture;
}

bool FakeObjectStore::keepIn(const QString& folder)
{
    // Loading happens outside the lock. Under it, every in-memory object is written to the folder,
    // then the loaded objects and uploads are merged in, with loaded values replacing same-named
    // ones. ETags of loaded parts are recomputed from their data. On false the previous folder
    // stays in use.
    auto kept = std::make_unique<StoreFolder>(folder);
    QMap<QByteArray, QByteArray> objects;
    QMap<QByteArray, StoreFolder::Upload> uploads;
    if (!kept->load(objects, uploads))
        return false;
    QMutexLocker guard(&m_store->lock);
    for (auto object = m_store->objects.constBegin(); object != m_store->objects.constEnd(); ++object) {
        if (!kept->writeObject(object.key(), object.value()))
            return false;
    }
    for (auto object = objects.constBegin(); object != objects.constEnd(); ++object)
        m_store->objects.insert(object.key(), object.value());
    for (auto upload = uploads.constBegin(); upload != uploads.constEnd(); ++upload) {
        OpenUpload open{upload->key, {}};
        for (auto part = upload->parts.constBegin(); part != upload->parts.constEnd(); ++part)
            open.parts.insert(part.key(), StoredPart{part.value(), etagOf(part.value())});
        m_store->uploads.insert(upload.key(), open);
    }
    m_store->folder = std::move(kept);
    return true;
}

void FakeObjectStore::putObject(const QByteArray& key, const QByteArray& content)
{
    QMutexLocker guard(&m_store->lock);
    // Bypasses HTTP, authorization and the operation log.
    if (m_store->folder)
        m_store->folder->writeObject(key, content);
    m_store->objects.insert(key, content);
}

bool FakeObjectStore::hasObject(const QByteArray& key) const
{
    QMutexLocker guard(&m_store->lock);
    return m_store->objects.contains(key);
}

QByteArray FakeObjectStore::object(const QByteArray& key) const
{
    QMutexLocker guard(&m_store->lock);
    return m_store->objects.value(key);
}

QList<QByteArray> FakeObjectStore::objectKeys() const
{
    QMutexLocker guard(&m_store->lock);
    return m_store->objects.keys();
}

QList<QByteArray> FakeObjectStore::openUploads() const
{
    QMutexLocker guard(&m_store->lock);
    return m_store->uploads.keys();
}

QList<int> FakeObjectStore::storedParts(const QByteArray& uploadId) const
{
    QMutexLocker guard(&m_store->lock);
    // An unknown id gives an empty list; numbers come in ascending order.
    return m_store->uploads.value(uploadId).parts.keys();
}

void FakeObjectStore::forgetPart(const QByteArray& uploadId, int partNumber)
{
    // Not logged; a later completion naming this part fails with InvalidPart.
    QMutexLocker guard(&m_store->lock);
    auto upload = m_store->uploads.find(uploadId);
    if (upload != m_store->uploads.end()) {
        upload->parts.remove(partNumber);
        if (m_store->folder)
            m_store->folder->removePart(uploadId, partNumber);
    }
}

QList<Operation> FakeObjectStore::operations() const
{
    QMutexLocker guard(&m_store->lock);
    return m_store->log;
}

QList<Operation> FakeObjectStore::operations(Operation::Kind kind) const
{
    QList<Operation> matching;
    // operations() copies the log under the lock, and the filtering runs without holding it.
    for (const Operation& operation : operations()) {
        if (operation.kind == kind)
            matching.append(operation);
    }
    return matching;
}

QStringList FakeObjectStore::operationLines() const
{
    QStringList lines;
    for (const Operation& operation : operations())
        lines.append(lineOf(operation.kind, operation.key, operation.uploadId, operation.status, operation.partNumber));
    return lines;
}

QString FakeObjectStore::lineOf(Operation::Kind kind, const QByteArray& key, const QByteArray& uploadId, int status,
                                int partNumber)
{
    // The array is indexed by the Kind value, so its order must follow the enum. For example,
    // UploadPart with part 3, key "a", id "U1" and status 200 gives "UploadPart 3 a U1 200".
    static const char* const kinds[] = {"Initiate", "ListParts", "UploadPart", "Complete", "Abort", "GetObject", "Other"};
    QString line = QString::fromLatin1(kinds[kind]);
    if (kind == Operation::UploadPart)
        line += QStringLiteral(" %1").arg(partNumber);
    return line + QStringLiteral(" %1 %2 %3").arg(QString::fromUtf8(key), QString::fromUtf8(uploadId)).arg(status);
}

QList<int> FakeObjectStore::uploadedPartNumbers() const
{
    QList<int> numbers;
    // Numbers come in request order, including repeats and attempts that failed.
    for (const Operation& operation : operations(Operation::UploadPart))
        numbers.append(operation.partNumber);
    return numbers;
}

void FakeObjectStore::clearOperations()
{
    QMutexLocker guard(&m_store->lock);
    m_store->log.clear();
    // The server's own request record is cleared too, so both restart together.
    m_store->server.clearRequests();
}

bool FakeObjectStore::waitFor(const std::function<bool()>& condition, int timeoutMs) const
{
    return waitUntil(condition, timeoutMs);
}

bool FakeObjectStore::waitForPart(int partNumber, int timeoutMs) const
{
    // Counts as soon as an UploadPart for that number is logged, whatever its status.
    return waitFor([this, partNumber] { return uploadedPartNumbers().contains(partNumber); }, timeoutMs);
}

} // namespace fake
