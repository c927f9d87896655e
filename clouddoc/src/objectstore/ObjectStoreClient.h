#pragma once

#include "objectstore/ObjectStoreSettings.h"
#include "objectstore/RequestTimeLimits.h"
#include "objectstore/StoreXml.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <atomic>

typedef void CURL;
struct apr_pool_t;

// What became of one request to the store.
struct StoreOutcome
{
    long status = 0;          // the HTTP status; 0 when no answer came
    StoreError error;         // the store's error document, when it sent one
    QByteArray transportError; // why no answer came
    bool interrupted = false;  // the interruption flag ended the request
};

// Our client of the object store's REST interface, for the multipart uploads:
// path-style requests ("<service address>/<bucket>/<key>?..."), each signed
// with the account's key, sent one at a time over one connection handle.
// Blocking; used by one upload thread. Keys are UTF-8. A call succeeds when
// the store answers with a status in the 200 range. Each request is bounded in
// time (RequestTimeLimits, as they were when the client was made), and every
// call but abort() ends at once when the interruption flag is set.
class ObjectStoreClient
{
public:
    // interruption: read during every request but the abort; may be null.
    ObjectStoreClient(const ObjectStoreSettings& settings, apr_pool_t* pool,
                      const std::atomic<bool>* interruption = nullptr);
    ~ObjectStoreClient();

    ObjectStoreClient(const ObjectStoreClient&) = delete;
    ObjectStoreClient& operator=(const ObjectStoreClient&) = delete;

    bool initiate(const QByteArray& key, QByteArray& uploadId);
    // One page of the parts the store holds: at most maxParts, after marker
    // (0 for the first page).
    bool listParts(const QByteArray& key, const QByteArray& uploadId, int maxParts, int marker,
                   PartListingPage& page);
    // Every part the store holds, page after page (pageSize parts a page).
    bool listAllParts(const QByteArray& key, const QByteArray& uploadId, int pageSize, QList<UploadedPart>& parts);
    bool uploadPart(const QByteArray& key, const QByteArray& uploadId, int partNumber, const QByteArray& data);
    bool complete(const QByteArray& key, const QByteArray& uploadId, const QList<UploadedPart>& parts);
    void abort(const QByteArray& key, const QByteArray& uploadId);

    // The outcome of the last call.
    const StoreOutcome& lastOutcome() const { return m_outcome; }

    // A key this client sends: not empty, and no segment between its slashes
    // is empty, "." or "..". Such segments would be resolved on the way (the
    // request reaching another object than the one signed) or refused.
    static bool isPlainKey(const QByteArray& key);

private:
    using Param = QPair<QByteArray, QByteArray>;

    struct Call
    {
        QByteArray verb;
        QByteArray key;
        QList<Param> subResources; // signed
        QList<Param> parameters;   // not signed
        QByteArray contentType;
        QByteArray body;
        bool hasBody = false;
        qint64 expectedReplyBytes = 0; // at most, for the time bound
        bool interruptible = true;
    };

    bool perform(const Call& call, QByteArray& reply);
    QByteArray addressOf(const Call& call) const;

    ObjectStoreSettings m_settings;
    apr_pool_t* m_pool;
    CURL* m_curl;
    const std::atomic<bool>* m_interruption;
    RequestTimeLimits m_limits;
    StoreOutcome m_outcome;
};
