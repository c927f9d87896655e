/*
 * State of DynDataController: the record cache, the sequence counters, the parser, the push client
 * and the per-user store of the highest sequence seen per project. Methods ending in Locked expect
 * the caller to hold cacheMutex; send takes it itself for each request.
 */
#include "details/DynDataControllerPrivate.h"

#include "details/SDynData.h"

#include "DVNPushService.h"
#include "UserSettings.h"

DynDataControllerPrivate::DynDataControllerPrivate(bool isProjectFeed)
    : parser(isProjectFeed)
    , projectFeed(isProjectFeed)
{
}

DynDataControllerPrivate::~DynDataControllerPrivate() = default;

// firstGroupInfo makes the next group information count as the first; waitMutex is taken inside
// cacheMutex here.
void DynDataControllerPrivate::resetLocked()
{
    initialSeq = 0;
    latestSeq = 0;
    lowSeq = 0;
    highSeq = 0;
    unreadCount = 0;
    pagesAsked = 0;
    firstGroupInfo = true;
    parser.reset();
    QMutexLocker lock(&waitMutex);
    groupInfoArrived = false;
}

DynDataControllerPrivate::PageRequest DynDataControllerPrivate::requestOlder(int n)
{
    // lowSeq moves down by n but not below initialSeq, while the count stays n: low 100, initial
    // 85 and n 20 give (85, 20).
    lowSeq = qMax(lowSeq - n, initialSeq);
    return {lowSeq, n};
}

void DynDataControllerPrivate::insertLocked(SDynData* record, QList<QVariantHash>& notifications)
{
    // Newest first: the record goes before the first older one, after others of the same time;
    // when none is older and the last has the same time it goes before that last one. Times [12,
    // 10] and a new 10 give [12, new 10, 10].
    int position = cache.size();
    for (int i = 0; i < cache.size(); ++i) {
        if (cache.at(i)->time < record->time) {
            position = i;
            break;
        }
    }
    if (position == cache.size() && !cache.isEmpty() && cache.constLast()->time == record->time)
        position = cache.size() - 1;
    cache.insert(position, record);

    // Records at or below highSeq, including those without a sequence number, bring no
    // notification.
    if (projectFeed || record->seqId <= highSeq)
        return;
    // A new request of the related-to-me feed: the entry of its counterpart
    // (the same task, asking the other thing) brings itself up to date.
    if (record->taskOperateKind() == 0)
        return;
    for (const SDynData* other : qAsConst(cache)) {
        if (other != record && record->isCounterpartOf(*other)) {
            QVariantHash notification = record->attrs;
            notification.insert(QStringLiteral("taskid"), record->data.value(QStringLiteral("taskid")));
            notifications << notification;
            break;
        }
    }
}

void DynDataControllerPrivate::send(const QList<PageRequest>& requests)
{
    // Without a client nothing is sent or counted; each request is counted before it goes out.
    if (!pushService)
        return;
    for (const PageRequest& request : requests) {
        {
            QMutexLocker lock(&cacheMutex);
            ++pagesAsked;
        }
        pushService->getMsgs(request.first, request.second);
    }
}

void DynDataControllerPrivate::pageAnsweredLocked()
{
    // An answer to a request made before the last reset is not counted.
    if (pagesAsked > 0)
        --pagesAsked;
}

void DynDataControllerPrivate::loadSeqIdsFor(const QString& user)
{
    // The same user keeps the loaded map; for another user the previous user's map is saved first.
    if (settings && settingsUser == user)
        return;
    if (settings && !settingsUser.isEmpty())
        saveSeqIds();
    settings = std::make_unique<UserSettings>(user);
    settingsUser = user;
    seenSeqIds = settings->loadPrjDynSeqId();
}

void DynDataControllerPrivate::saveSeqIds()
{
    if (settings)
        settings->savePrjDynSeqId(seenSeqIds);
}
