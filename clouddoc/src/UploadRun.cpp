#include "details/UploadRun.h"

#include "details/CloudLog.h"
#include "details/PartPlan.h"
#include "details/TransferConfig.h"
#include "details/UploadControl.h"
#include "details/UploadManager.h"
#include "objectstore/AprPool.h"
#include "objectstore/FileRange.h"
#include "objectstore/ObjectStoreClient.h"

#include "FileTransfer.h"
#include "ICloudDocService.h"

#include <QFileInfo>
#include <QMap>

namespace {

// The store lists at most this many parts a page.
const int kListPageLimit = 1000;

// How many parts, counted from the first, the store holds without a gap.
int heldPrefix(const QMap<int, QByteArray>& held, int partCount)
{
    int count = 0;
    while (count < partCount && held.contains(count + 1))
        ++count;
    return count;
}

QMap<int, QByteArray> byNumber(const QList<UploadedPart>& parts)
{
    QMap<int, QByteArray> held;
    for (const UploadedPart& part : parts)
        held.insert(part.number, part.etag);
    return held;
}

// ", <why no answer came>" when a transport error ended the request.
QString transportErrorOf(const StoreOutcome& outcome)
{
    return outcome.transportError.isEmpty() ? QString() : ", " + QString::fromUtf8(outcome.transportError);
}

} // namespace

UploadRun::UploadRun(const UploadRequest& request, UploadControl& control)
    : m_request(request)
    , m_control(control)
{
}

UploadRun::~UploadRun() = default;

UploadEnd UploadRun::run(FileTransferSink* sink)
{
    // The kept upload first: a cancel gives it up under its kept key and id,
    // whatever became of the file meanwhile.
    readKeptUpload();
    if (!UploadManager::instance().isReady())
        return failed("the transfer library is not set up");
    const QFileInfo info(m_request.localPath);
    if (!info.isFile() || !info.isReadable())
        return failed("the file cannot be read");
    const qint64 size = info.size();
    if (size == 0)
        return failed("the file is empty");
    if (size >= PartPlan::kSizeLimit)
        return failed("the file is 2 GiB or larger");
    if (PartPlan(size).count() > PartPlan::kMaxParts)
        return failed("the file needs more parts than the store takes");
    m_settings = ObjectStoreSettings::load();
    if (!m_settings.canUpload())
        return failed("the object store is not configured");
    const QString key = m_request.keyFromContent ? fileObjectKey(m_request.localPath) : m_request.key;
    if (key.isEmpty())
        return failed("the file cannot be named");
    m_key = key.toUtf8();
    if (!ObjectStoreClient::isPlainKey(m_key))
        return failed("the object key is not a plain path");

    m_pool.reset(new AprPool);
    if (!m_pool->isValid())
        return failed("no memory pool");
    m_client.reset(new ObjectStoreClient(m_settings, m_pool->get(), &m_control.cancelRequested));

    const bool resumed = !m_uploadId.isEmpty();
    // A group kept without a usable key was begun for this file as it is.
    if (m_uploadKey.isEmpty())
        m_uploadKey = m_key;
    if (m_control.cancelRequested)
        return cancelled();
    if (resumed && m_uploadKey != m_key)
        return startAfresh(sink, size, "the file changed since its pause", true);
    if (!resumed && !initiate())
        return failedAtStore("initiate");
    m_control.publishUploadId(QString::fromUtf8(m_uploadId), m_key);
    return sendParts(sink, size, resumed);
}

void UploadRun::readKeptUpload()
{
    const KeptUpload kept = TransferConfig::instance().kept(m_request.resumeGroup);
    m_uploadId = kept.uploadId.toUtf8();
    if (m_uploadId.isEmpty())
        return;
    m_uploadKey = kept.keyToAbort();
    m_control.publishUploadId(kept.uploadId, m_uploadKey);
}

bool UploadRun::initiate()
{
    m_uploadId.clear();
    m_uploadKey = m_key;
    return m_client->initiate(m_key, m_uploadId);
}

UploadEnd UploadRun::sendParts(FileTransferSink* sink, qint64 size, bool resumed)
{
    const PartPlan plan(size);
    QList<UploadedPart> listed;
    if (!m_client->listAllParts(m_key, m_uploadId, qMin(plan.count(), kListPageLimit), listed)) {
        if (resumed && m_client->lastOutcome().status == 404 && !m_control.cancelRequested)
            return startAfresh(sink, size, "the store does not know the kept upload", false);
        return failedAtStore("list parts");
    }
    const int first = heldPrefix(byNumber(listed), plan.count());

    FileRange file(m_request.localPath, m_pool->get());
    QByteArray data;
    for (int index = first; index < plan.count(); ++index) {
        if (m_control.cancelRequested)
            return cancelled();
        if (!file.read(plan.begin(index), plan.end(index), data))
            return failed("the file cannot be read");
        if (!m_client->uploadPart(m_key, m_uploadId, index + 1, data))
            return failedAtStore("upload part");
        if (sink)
            sink->response(plan.end(index), size);
        if (m_control.pauseRequested)
            return {TransferPaused, QString::fromUtf8(m_uploadId), false};
        if (m_control.cancelRequested)
            return cancelled();
    }
    return complete(plan.count());
}

UploadEnd UploadRun::startAfresh(FileTransferSink* sink, qint64 size, const char* why, bool abortKept)
{
    qCDebug(lcCloudDoc).noquote() << why << loggedServerText(m_client->lastOutcome().error.code)
                                  << ", starting afresh," << m_request.localPath;
    if (abortKept)
        leaveKeptUpload();
    m_control.dropUnknownUploadId(m_request.resumeGroup);
    if (!initiate())
        return failedAtStore("initiate");
    m_control.publishUploadId(QString::fromUtf8(m_uploadId), m_key);
    return sendParts(sink, size, false);
}

UploadEnd UploadRun::complete(int partCount)
{
    QList<UploadedPart> listed;
    if (!m_client->listAllParts(m_key, m_uploadId, qMin(partCount, kListPageLimit), listed))
        return failedAtStore("list parts");
    // Only an object made of every part may be completed: a listing that lacks
    // one would make a shorter object and report it stored.
    const QMap<int, QByteArray> held = byNumber(listed);
    if (heldPrefix(held, partCount) != partCount) {
        qCDebug(lcCloudDoc) << "upload failed: the store holds" << held.size() << "of" << partCount << "parts";
        return {TransferFailed, QString(), false};
    }
    QList<UploadedPart> parts;
    for (int number = 1; number <= partCount; ++number)
        parts.append(UploadedPart{number, held.value(number)});
    if (!m_client->complete(m_key, m_uploadId, parts)) {
        const StoreOutcome& outcome = m_client->lastOutcome();
        qCDebug(lcCloudDoc).noquote() << "oss_put_object_from_file failed, eror code:" + loggedServerText(outcome.error.code)
                                          + ", error_msg " + loggedServerText(outcome.error.message) + ",code"
                                          + QString::number(outcome.status) + transportErrorOf(outcome);
        return {TransferFailed, QString(), false};
    }
    m_control.forgetUploadId(m_request.resumeGroup);
    return {TransferSucceeded, QString(), false};
}

void UploadRun::abortAtStore()
{
    if (m_uploadId.isEmpty() || m_uploadKey.isEmpty() || !UploadManager::instance().isReady())
        return;
    if (m_client)
        m_client->abort(m_uploadKey, m_uploadId);
    else
        abortMultipartUpload(m_uploadKey, m_uploadId); // ended before it had a client
}

void UploadRun::leaveKeptUpload()
{
    m_client->abort(m_uploadKey, m_uploadId);
    const StoreOutcome& outcome = m_client->lastOutcome();
    if (outcome.status / 100 != 2)
        qCDebug(lcCloudDoc).noquote() << "the kept upload could not be aborted: status" << outcome.status
                                      << loggedServerText(outcome.error.code) << QString::fromUtf8(outcome.transportError);
}

UploadEnd UploadRun::cancelled()
{
    m_control.forgetUploadId(m_request.resumeGroup);
    return {TransferCancelled, QString(), !m_uploadId.isEmpty()};
}

UploadEnd UploadRun::failed(const char* step)
{
    if (m_control.cancelRequested)
        return cancelled();
    qCDebug(lcCloudDoc) << "upload failed:" << step << "," << m_request.localPath;
    return {TransferFailed, QString(), false};
}

UploadEnd UploadRun::failedAtStore(const char* step)
{
    if (m_control.cancelRequested)
        return cancelled();
    const StoreOutcome& outcome = m_client->lastOutcome();
    qCDebug(lcCloudDoc).noquote() << "upload failed at" << step << ": status" << outcome.status
                                  << loggedServerText(outcome.error.code) << loggedServerText(outcome.error.message)
                                  << QString::fromUtf8(outcome.transportError);
    return {TransferFailed, QString(), false};
}

void abortMultipartUpload(const QByteArray& key, const QByteArray& uploadId)
{
    const ObjectStoreSettings settings = ObjectStoreSettings::load();
    AprPool pool;
    if (!settings.canUpload() || !pool.isValid())
        return;
    ObjectStoreClient(settings, pool.get()).abort(key, uploadId);
}
