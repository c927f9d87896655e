#pragma once

#include "details/DynMsgParser.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QVariantHash>
#include <QWaitCondition>

#include <memory>

class DVNPushService;
class UserSettings;
struct SDynData;

// What a DynDataController holds. The cache, the counters, the parser and the
// seen-sequence hash are guarded by cacheMutex; groupInfoArrived by waitMutex.
class DynDataControllerPrivate
{
public:
    // A request for count records from sequence first.
    using PageRequest = QPair<int, int>;

    explicit DynDataControllerPrivate(bool isProjectFeed);
    ~DynDataControllerPrivate();

    // Under cacheMutex: counters to 0, the parser forgets what it has seen.
    void resetLocked();
    // Under cacheMutex: moves the low sequence n further down (never below
    // the initial one) and gives the request to send once unlocked.
    PageRequest requestOlder(int n);
    // Under cacheMutex: inserts the record in time order; a counterpart
    // notification the related-to-me feed must send is added to notifications.
    void insertLocked(SDynData* record, QList<QVariantHash>& notifications);
    // Sends the requests (never under cacheMutex: the push service may call
    // back on this thread) and counts them as asked.
    void send(const QList<PageRequest>& requests);
    // Under cacheMutex: one page request was answered, or failed.
    void pageAnsweredLocked();

    // The viewing user's stored hash, read when the user changes.
    void loadSeqIdsFor(const QString& user);
    void saveSeqIds();

    DynMsgParser parser;
    QMutex cacheMutex;
    QMutex waitMutex;
    QWaitCondition groupInfoCondition;
    std::unique_ptr<DVNPushService> pushService;
    QString projectId;
    QString userId;
    const bool projectFeed;

    QList<SDynData*> cache; // newest first
    int initialSeq = 0;
    int latestSeq = 0;
    int lowSeq = 0;
    int highSeq = 0;
    int unreadCount = 0;
    // Page requests sent and not answered yet.
    int pagesAsked = 0;
    bool firstGroupInfo = true;
    bool groupInfoArrived = false; // under waitMutex
    QHash<QString, int> seenSeqIds;
    std::unique_ptr<UserSettings> settings;
    QString settingsUser;
};
