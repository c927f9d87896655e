/*
 * Keeps a newest-first cache of one project's feed records for one user and fills it from a push
 * client. Widgets read pages and ranges from the cache; the parts it lacks are asked for by
 * sequence number and come back through onReceiveMessage, which reports them with
 * newMessageReceived. onGetGroupInfo supplies the project's first and latest sequence numbers and
 * the unread count. setProjUserId must run first, since requests go nowhere without the client.
 * The cache and counters are touched only under cacheMutex, and signals and requests go out after
 * it is released.
 */
#include "details/DynDataController.h"

#include "details/DynDataControllerPrivate.h"
#include "details/FeedLog.h"
#include "details/SDynData.h"

#include "TileFolders.h"

#include <QDeadlineTimer>

namespace {

constexpr int kGroupInfoWaitMs = 400;
// Error code of the push service that is no failure of the feed's.
constexpr int kSilentErrorCode = 15;
constexpr int kForwardProbeCount = 5;

} // namespace

// Shared by every controller; set to the feed folder after each successful subscription.
QString DynDataController::s_dynTmpDir;

DynDataController::DynDataController(bool projectFeed, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<DynDataControllerPrivate>(projectFeed))
{
    // resetLocked expects cacheMutex to be held.
    QMutexLocker lock(&d->cacheMutex);
    d->resetLocked();
}

DynDataController::~DynDataController()
{
    // The client goes first: once it is destroyed no callback reaches the
    // cache any more (its destructor waits for one in progress).
    d->pushService.reset();
    // Cached records are deleted, then the highest sequence seen per project is stored for the
    // user.
    clearDynData();
    d->saveSeqIds();
}

void DynDataController::setProjUserId(const QString& projId, const QString& userId)
{
    if (projId == d->projectId && userId == d->userId)
        return;
    // Another user's client goes before the cache is cleared, so none of its
    // records come in afterwards.
    const bool newClient = userId != d->userId || !d->pushService;
    if (newClient)
        d->pushService.reset();
    clearDynData();
    if (newClient) {
        d->pushService = std::make_unique<DVNPushService>(d->projectFeed ? PushProjectFeed : PushRelatedToMe);
        d->pushService->start(userId, this);
    }
    // Kept to restore the ids if the subscription fails; the cache cleared above stays cleared.
    const QString oldProject = d->projectId;
    const QString oldUser = d->userId;
    if (!oldProject.isEmpty() && oldProject != projId)
        d->pushService->unsubscribe(oldProject);

    // The ids are in place before the subscription, so the group information
    // that answers it is filed under the new project.
    {
        QMutexLocker lock(&d->cacheMutex);
        d->loadSeqIdsFor(userId);
        d->projectId = projId;
        d->userId = userId;
        d->parser.setProjId(projId);
        d->parser.setUserId(userId);
    }
    if (!d->pushService->subscribe(projId)) {
        qCDebug(lcFeed) << "subscribe error";
        {
            QMutexLocker lock(&d->cacheMutex);
            d->projectId = oldProject;
            d->userId = oldUser;
            d->parser.setProjId(oldProject);
            d->parser.setUserId(oldUser);
        }
        emit networkError();
        return;
    }

    s_dynTmpDir = TileFolders::feedFolder();

    // Information that came before the wait is not missed: the flag is
    // checked under the wait mutex.
    QMutexLocker wait(&d->waitMutex);
    // Blocks for at most 400 ms for the first group information. A timed-out wait returns false
    // and ends the loop, and the counters then stay at their reset values until the information
    // comes.
    const QDeadlineTimer deadline(kGroupInfoWaitMs);
    while (!d->groupInfoArrived) {
        if (!d->groupInfoCondition.wait(&d->waitMutex, deadline))
            break;
    }
}

// Page is 1-based: page 3 of size 20 is cache entries 40 to 59. Page 1 asks for the gap above
// highSeq when there is one; otherwise a short slice asks for older records while the cache holds
// fewer than latestSeq. Returns what is cached now; requested records arrive later.
QList<SDynData*> DynDataController::fetchDynData(int page, int size)
{
    QList<SDynData*> slice;
    QList<DynDataControllerPrivate::PageRequest> requests;
    bool latest = false;
    {
        QMutexLocker lock(&d->cacheMutex);
        if (page >= 1 && size > 0)
            slice = d->cache.mid((page - 1) * size, size);
        if (page == 1 && d->highSeq < d->latestSeq)
            latest = true;
        else if (slice.size() < size && d->cache.size() < d->latestSeq)
            requests << d->requestOlder(size);
    }
    if (latest)
        fetchLatestData();
    // send locks cacheMutex itself, so it runs after the lock is released.
    d->send(requests);
    return slice;
}

QList<SDynData*> DynDataController::fetchDynDataForward(const QDateTime& time, int count)
{
    QList<SDynData*> newer;
    QList<DynDataControllerPrivate::PageRequest> requests;
    {
        QMutexLocker lock(&d->cacheMutex);
        int end = 0;
        // end counts the records newer than time; with 7 of them and count 5 the slice is entries
        // 2 to 6, the five nearest time.
        while (end < d->cache.size() && d->cache.at(end)->time > time)
            ++end;
        const int begin = qMax(0, end - count);
        newer = d->cache.mid(begin, end - begin);
        // With nothing newer cached, probes 5 records from highSeq.
        if (newer.isEmpty())
            requests << DynDataControllerPrivate::PageRequest(d->highSeq, kForwardProbeCount);
    }
    d->send(requests);
    return newer;
}

QList<SDynData*> DynDataController::fetchDynDataBackward(const QDateTime& time, int count)
{
    QList<SDynData*> older;
    QList<DynDataControllerPrivate::PageRequest> requests;
    {
        QMutexLocker lock(&d->cacheMutex);
        int begin = 0;
        // begin is the first record strictly older than time; records at exactly time are skipped.
        while (begin < d->cache.size() && !(d->cache.at(begin)->time < time))
            ++begin;
        older = d->cache.mid(begin, count);
        if (older.isEmpty() && d->cache.size() < d->latestSeq)
            requests << d->requestOlder(count);
    }
    d->send(requests);
    return older;
}

bool DynDataController::addDynData(SDynData* record)
{
    QList<QVariantHash> notifications;
    {
        QMutexLocker lock(&d->cacheMutex);
        d->insertLocked(record, notifications);
    }
    for (const QVariantHash& notification : qAsConst(notifications))
        emit synTaskNotify(notification);
    // Counterpart notifications go out once the lock is released; the result is always true.
    return true;
}

void DynDataController::loadDynData(int offset, int count)
{
    int first = 0;
    {
        QMutexLocker lock(&d->cacheMutex);
        // offset counts from the project's first sequence number.
        first = d->initialSeq + offset;
    }
    d->send({{first, count}});
}

bool DynDataController::isEmpty() const
{
    QMutexLocker lock(&d->cacheMutex);
    // Empty only when nothing is cached and the group reports no sequence yet.
    return d->cache.isEmpty() && d->latestSeq < 1;
}

bool DynDataController::isWaitingForRecords() const
{
    QMutexLocker lock(&d->cacheMutex);
    // Waiting before the first group information and while any page request is unanswered.
    return d->firstGroupInfo || d->pagesAsked > 0;
}

int DynDataController::getGroupMsgNum() const
{
    QMutexLocker lock(&d->cacheMutex);
    return d->latestSeq - d->initialSeq;
}

QString DynDataController::userId() const
{
    return d->userId;
}

QString DynDataController::prjId() const
{
    return d->projectId;
}

void DynDataController::updateUserInfo(const QString&, const QString&)
{
}

void DynDataController::onReceiveMessage(const MessageContext& context)
{
    QList<QVariantHash> notifications;
    int newCount = 0;
    bool olderOnly = true;
    // Only answers to page requests lower the count of pages asked, and only they report an empty
    // answer with nothingNewReceived.
    const bool pageAnswer = context.cmd == CmdGroupMessages;
    {
        QMutexLocker lock(&d->cacheMutex);
        if (pageAnswer)
            d->pageAnsweredLocked();
        const QList<SDynData*> records = d->parser.parse(context.message);
        if (records.isEmpty()) {
            lock.unlock();
            if (pageAnswer)
                emit nothingNewReceived();
            return;
        }
        int highest = -1;
        // newCount counts records above latestSeq as it was before this message; records without a
        // sequence number (-1) never count. With latestSeq 100 and records 101 and 102, newCount
        // is 2 and highSeq becomes 102.
        for (SDynData* record : records) {
            d->insertLocked(record, notifications);
            if (record->seqId > d->latestSeq)
                ++newCount;
            highest = qMax(highest, record->seqId);
        }
        // olderOnly stays true when nothing passed highSeq; otherwise the new highest is stored
        // for the project.
        if (highest > d->highSeq) {
            olderOnly = false;
            d->highSeq = highest;
            d->seenSeqIds.insert(d->projectId, d->highSeq);
        }
        if (highest > d->latestSeq)
            d->latestSeq = highest;
    }
    for (const QVariantHash& notification : qAsConst(notifications))
        emit synTaskNotify(notification);
    if (d->projectFeed)
        emit newMsgNum(newCount);
    emit newMessageReceived(olderOnly);
}

void DynDataController::onGetGroupInfo(const pb_clt_t_group_item& group)
{
    bool first = false;
    int unread = 0;
    int previousLatest = 0;
    int latest = 0;
    int initial = 0;
    {
        QMutexLocker lock(&d->cacheMutex);
        d->initialSeq = group.f_init_seqid();
        previousLatest = d->latestSeq;
        d->latestSeq = group.f_seq();
        first = d->firstGroupInfo;
        // On the first information, unread is the distance from the sequence stored for the
        // project, 0 if none is stored: stored 90 and latest 100 give 10. Later it is the growth
        // since the previous latest.
        if (first) {
            const int stored = d->seenSeqIds.value(d->projectId, d->latestSeq);
            unread = qMax(d->latestSeq - stored, 0);
        } else {
            unread = qMax(d->latestSeq - previousLatest, 0);
        }
        d->unreadCount = unread;
        if (first) {
            // Requests for older records start from the latest sequence downward.
            d->lowSeq = d->highSeq = d->latestSeq;
            d->seenSeqIds.insert(d->projectId, d->highSeq);
            d->firstGroupInfo = false;
        }
        latest = d->latestSeq;
        initial = d->initialSeq;
    }
    if (unread != 0 && d->projectFeed)
        emit newMsgNum(unread);
    if (first) {
        {
            QMutexLocker lock(&d->waitMutex);
            d->groupInfoArrived = true;
        }
        // Wakes the wait in setProjUserId; the flag is set under waitMutex so a waiter cannot miss
        // it.
        d->groupInfoCondition.wakeAll();
    }
    // After a reset previousLatest is 0, so the first information reports the group's count
    // whenever latest is positive.
    if (latest > previousLatest)
        emit groupMsgNum(latest - initial);
}

void DynDataController::onError(int code)
{
    {
        // Most likely a page request's; a wrong guess only shows a page's
        // end a little early.
        QMutexLocker lock(&d->cacheMutex);
        d->pageAnsweredLocked();
    }
    // The answer is counted above for every code; only codes other than 15 raise networkError.
    if (code != kSilentErrorCode)
        emit networkError();
}

void DynDataController::clearDynData()
{
    QMutexLocker lock(&d->cacheMutex);
    // The cache owns its records; the reset also clears the parser's seen sequence numbers and the
    // group-information flag.
    qDeleteAll(d->cache);
    d->cache.clear();
    d->resetLocked();
}

void DynDataController::fetchLatestData()
{
    QList<DynDataControllerPrivate::PageRequest> requests;
    {
        QMutexLocker lock(&d->cacheMutex);
        // With highSeq 100 and latestSeq 112 this asks for 12 records from 100.
        if (d->highSeq < d->latestSeq)
            requests << DynDataControllerPrivate::PageRequest(d->highSeq, d->latestSeq - d->highSeq);
    }
    d->send(requests);
}
