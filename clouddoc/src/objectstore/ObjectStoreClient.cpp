/*
 * Builds, signs and sends each multipart-upload request to the object store over one reused
 * transfer handle. Each public call fills a Call (verb, key, signed sub-resources, unsigned
 * parameters, body), and perform() turns it into an address, a signature and headers, runs it
 * blocking, and records the outcome that lastOutcome() returns. Answers are gathered into a
 * bounded buffer and read by StoreXml; a status outside the 200 range fills in the store's error
 * document. Every call but abort() checks the interruption flag before sending and during the
 * transfer.
 */
#include "objectstore/ObjectStoreClient.h"

#include "objectstore/AprPool.h"
#include "objectstore/RequestSignature.h"

#include <apr_strings.h>
#include <apr_tables.h>
#include <apr_time.h>
#include <curl/curl.h>

namespace {

const char kUserAgent[] = "kexon";
// Upper bound of an answer body: a page of 1000 listed parts is about 200 KiB.
const int kMaxReplyBytes = 8 * 1024 * 1024;
// What an answer takes at most besides its listed parts: an upload id, an
// error document.
const qint64 kShortReplyBytes = 4096;
// One listed part: its number, ETag, time and size in XML.
const qint64 kListedPartBytes = 512;

// Write callback of the transfer library: appends each chunk of the answer to the QByteArray given
// as target. Returning fewer bytes than were given makes the library end the transfer with a write
// error.
size_t collectReply(char* data, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<QByteArray*>(target);
    const size_t length = size * count;
    if (reply->size() + qint64(length) > kMaxReplyBytes)
        return 0; // ends the transfer with a write error
    reply->append(data, int(length));
    return length;
}

// Called by the transfer library at least once a second during a request; a
// non-zero result ends it.
int checkInterruption(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The flag is read on every call, so a cancel set on another thread ends a request within
    // about a second.
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// Each header of the table becomes one line of the list.
int appendHeaderLine(void* list, const char* name, const char* value)
{
    // Builds one header line per table entry. An empty value gives "Name:" with no space, which
    // the transfer library takes as removing that header. Returning 1 keeps apr_table_do going
    // through the whole table.
    auto** lines = static_cast<curl_slist**>(list);
    const QByteArray line = *value ? QByteArray(name) + ": " + value : QByteArray(name) + ':';
    *lines = curl_slist_append(*lines, line.constData());
    return 1;
}

// Joins parameters with "&": a null value gives the bare name, and any other value is
// percent-encoded after "=". Names are not encoded. Example: (partNumber, 3), (uploadId, u) gives
// "partNumber=3&uploadId=u".
QByteArray queryOf(const QList<QPair<QByteArray, QByteArray>>& params)
{
    QByteArrayList parts;
    for (const auto& param : params)
        parts.append(param.second.isNull() ? param.first : param.first + '=' + param.second.toPercentEncoding());
    return parts.join('&');
}

} // namespace

// curl_easy_init() may return null; perform() then fails every call with "no connection handle".
// The time limits are read once, here, and kept for the client's life.
ObjectStoreClient::ObjectStoreClient(const ObjectStoreSettings& settings, apr_pool_t* pool,
                                     const std::atomic<bool>* interruption)
    : m_settings(settings)
    , m_pool(pool)
    , m_curl(curl_easy_init())
    , m_interruption(interruption)
    , m_limits(RequestTimeLimits::current())
{
}

ObjectStoreClient::~ObjectStoreClient()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

// POST to "?uploads" with an empty body. hasBody makes it a POST, and the empty body leaves out
// the Content-MD5. The new upload id comes from the store's XML answer, and an answer without one
// fails the call.
bool ObjectStoreClient::initiate(const QByteArray& key, QByteArray& uploadId)
{
    Call call;
    call.verb = "POST";
    call.key = key;
    call.subResources.append(Param("uploads", QByteArray()));
    call.hasBody = true;
    QByteArray reply;
    if (!perform(call, reply))
        return false;
    if (StoreXml::readUploadId(reply, uploadId))
        return true;
    m_outcome.transportError = "the store's answer names no upload id";
    return false;
}

// max-parts and part-number-marker go in the unsigned parameters. uploadId is a signed
// sub-resource. The marker is sent only after the first page.
bool ObjectStoreClient::listParts(const QByteArray& key, const QByteArray& uploadId, int maxParts, int marker,
                                  PartListingPage& page)
{
    Call call;
    call.verb = "GET";
    call.key = key;
    call.subResources.append(Param("uploadId", uploadId));
    call.parameters.append(Param("max-parts", QByteArray::number(maxParts)));
    if (marker > 0)
        call.parameters.append(Param("part-number-marker", QByteArray::number(marker)));
    // The time bound grows with the page. With maxParts = 1000, it allows 4096 + 1000 × 512 =
    // 516096 reply bytes. A negative maxParts counts as 0.
    call.expectedReplyBytes = kShortReplyBytes + qint64(qMax(maxParts, 0)) * kListedPartBytes;
    QByteArray reply;
    if (!perform(call, reply))
        return false;
    if (StoreXml::readPartListing(reply, page))
        return true;
    m_outcome.transportError = "the store's part listing cannot be read";
    return false;
}

// Pages are asked for with the previous page's nextMarker until one is not truncated. After a
// failure, parts holds the pages read before it.
bool ObjectStoreClient::listAllParts(const QByteArray& key, const QByteArray& uploadId, int pageSize,
                                     QList<UploadedPart>& parts)
{
    parts.clear();
    int marker = 0;
    for (;;) {
        PartListingPage page;
        if (!listParts(key, uploadId, pageSize, marker, page))
            return false;
        parts.append(page.parts);
        if (!page.truncated)
            return true;
        // A page that does not move the marker forward would be asked for again and again.
        if (page.nextMarker <= marker) {
            m_outcome.transportError = "the store's part listing does not advance";
            return false;
        }
        marker = page.nextMarker;
    }
}

// partNumber and uploadId are both sub-resources, so both are signed. perform() adds the part's
// Content-MD5.
bool ObjectStoreClient::uploadPart(const QByteArray& key, const QByteArray& uploadId, int partNumber,
                                   const QByteArray& data)
{
    Call call;
    call.verb = "PUT";
    call.key = key;
    call.subResources.append(Param("partNumber", QByteArray::number(partNumber)));
    call.subResources.append(Param("uploadId", uploadId));
    call.contentType = "application/octet-stream";
    call.body = data;
    call.hasBody = true;
    QByteArray reply;
    return perform(call, reply);
}

// The body lists the parts as StoreXml::completeBody() writes them. The store's checking of it
// shows only in the status and the error document.
bool ObjectStoreClient::complete(const QByteArray& key, const QByteArray& uploadId, const QList<UploadedPart>& parts)
{
    Call call;
    call.verb = "POST";
    call.key = key;
    call.subResources.append(Param("uploadId", uploadId));
    call.contentType = "application/xml";
    call.body = StoreXml::completeBody(parts);
    call.hasBody = true;
    QByteArray reply;
    return perform(call, reply);
}

// The result is not returned, but lastOutcome() still holds it.
void ObjectStoreClient::abort(const QByteArray& key, const QByteArray& uploadId)
{
    Call call;
    call.verb = "DELETE";
    call.key = key;
    call.subResources.append(Param("uploadId", uploadId));
    // Sent after a cancel, which must not stop it.
    call.interruptible = false;
    QByteArray reply;
    // With interruptible false, the flag is neither checked before sending nor read during the
    // transfer.
    perform(call, reply);
}

// An empty key splits into one empty segment and is refused. "a//b" and "a/b/" are refused for
// their empty segments, and "a/../b" for its "..".
bool ObjectStoreClient::isPlainKey(const QByteArray& key)
{
    for (const QByteArray& segment : key.split('/')) {
        if (segment.isEmpty() || segment == "." || segment == "..")
            return false;
    }
    return true;
}

// The bucket is fully percent-encoded, and the key keeps its slashes: "docs/a b.txt" becomes
// "docs/a%20b.txt". Sub-resources come before parameters in the query.
QByteArray ObjectStoreClient::addressOf(const Call& call) const
{
    QByteArray address = m_settings.serviceAddress().toUtf8() + '/' + m_settings.bucket.toUtf8().toPercentEncoding()
        + '/' + call.key.toPercentEncoding("/");
    QList<Param> query = call.subResources;
    query.append(call.parameters);
    if (!query.isEmpty())
        address += '?' + queryOf(query);
    return address;
}

bool ObjectStoreClient::perform(const Call& call, QByteArray& reply)
{
    // Cleared first, so lastOutcome() always describes this call alone, including its early
    // failures.
    m_outcome = StoreOutcome();
    // The headers table lives in this child pool, which is destroyed when perform() returns.
    AprPool requestPool(m_pool);
    if (!m_curl || !requestPool.isValid()) {
        m_outcome.transportError = "no connection handle";
        return false;
    }
    if (!isPlainKey(call.key)) {
        m_outcome.transportError = "the object key is not a plain path";
        return false;
    }
    const bool interruptible = call.interruptible && m_interruption;
    // A flag already set fails the call without a round trip, and it is marked as interrupted like
    // a transfer the callback ended.
    if (interruptible && m_interruption->load()) {
        m_outcome.interrupted = true;
        m_outcome.transportError = "interrupted before it was sent";
        return false;
    }

    char date[APR_RFC822_DATE_LEN];
    // The same RFC 822 date string is signed and sent as the Date header, so the two always agree.
    apr_rfc822_date(date, apr_time_now());
    RequestSignature signature;
    signature.verb = call.verb;
    signature.contentMd5 = call.hasBody && !call.body.isEmpty() ? contentMd5Of(call.body) : QByteArray();
    signature.contentType = call.contentType;
    signature.date = date;
    // Only the sub-resources enter the canonical resource, so parameters such as max-parts stay
    // unsigned. The raw key is signed, not its encoded form.
    signature.resource = RequestSignature::canonicalResource(m_settings.bucket.toUtf8(), call.key, call.subResources);
    const QByteArray authorization =
        signature.authorization(m_settings.accessKeyId.toUtf8(), m_settings.accessKeySecret.toUtf8());

    apr_pool_t* pool = requestPool.get();
    apr_table_t* headers = apr_table_make(pool, 6);
    apr_table_set(headers, "Date", date);
    // An empty value removes the header the transfer library would add itself.
    apr_table_set(headers, "Content-Type", call.contentType.constData());
    if (!signature.contentMd5.isEmpty())
        apr_table_set(headers, "Content-MD5", signature.contentMd5.constData());
    apr_table_set(headers, "Authorization", authorization.constData());
    apr_table_set(headers, "Expect", "");
    curl_slist* lines = nullptr;
    // apr_table_do calls appendHeaderLine() for each header, building the list the transfer
    // library sends. The list is freed right after the transfer.
    apr_table_do(appendHeaderLine, &lines, headers, nullptr);

    const QByteArray address = addressOf(call);
    CURL* curl = m_curl;
    // Clears the options the last call set on the shared handle, such as a custom verb or POST
    // fields, while the library keeps its live connections.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L); // the headers carry the signature
    // Keeps the library from using signals for its timeouts, which it needs when it runs on a
    // worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L); // the path is sent as signed
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_limits.connectMs));
    // Together with the next line, this ends a transfer that stays below 1 byte a second for
    // stallSeconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_limits.stallSeconds));
    // The whole-request bound follows the bytes moved. A 5 MiB part allows 5242880 + 4096 bytes,
    // and a call with no body and no expected reply still allows 4096.
    const qint64 bytes = call.body.size() + qMax(call.expectedReplyBytes, kShortReplyBytes);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_limits.wholeMs(bytes)));
    if (interruptible) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkInterruption);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(m_interruption));
        // The progress callback is only called when progress is switched on.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    if (call.hasBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The library does not copy the body, and call.body stays alive until curl_easy_perform
        // returns. The explicit size lets binary data with NUL bytes through.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(call.body.size()));
    }
    // PUT and DELETE keep the POST setup (the part's body, or none) and only replace the verb on
    // the request line.
    if (call.verb != "GET" && call.verb != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.verb.constData());

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(lines);
    if (result != CURLE_OK) {
        // A callback abort means the flag ended it. A body over kMaxReplyBytes shows up here as a
        // write error.
        m_outcome.interrupted = result == CURLE_ABORTED_BY_CALLBACK;
        m_outcome.transportError = curl_easy_strerror(result);
        return false;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_outcome.status);
    if (m_outcome.status / 100 == 2)
        return true;
    // Any non-2xx status is a failure. Its body, which may be empty, is read as the store's error
    // document.
    StoreXml::readError(reply, m_outcome.error);
    return false;
}
