#pragma once

#include "DVNPushService.h"
#include "ProjectFeedGlobal.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantHash>

#include <memory>

struct SDynData;
class DynDataControllerPrivate;

// The data side of one feed view. It owns a push-service client subscribed to
// one project's message group, learns the group's sequence bounds, asks for
// ranges of records by sequence number, turns every answer and push into
// records kept newest first, and hands slices of them to the view. It counts
// the records the user has not seen against a per-project sequence number
// kept in the user's settings.
//
// Threads: the push callbacks run on the connection's thread; everything else
// on the user-interface thread. The signals are emitted on the thread of the
// callback that raises them; views connect them queued.
class PROJECTFEED_TEST_EXPORT DynDataController : public QObject, public IPushServiceSink
{
    Q_OBJECT
public:
    // The feed's download folder (thumbnails, large pictures), set when a
    // controller is bound; empty when no private folder can be had.
    static QString s_dynTmpDir;

    // projectFeed: a project's whole feed; otherwise the records of that
    // project that concern the viewing user.
    explicit DynDataController(bool projectFeed, QObject* parent = nullptr);
    ~DynDataController() override;

    // Binds the controller to a project and a viewing user: forgets what it
    // held, subscribes (a new user gets a new client) and waits at most 400 ms
    // for the group's first information.
    void setProjUserId(const QString& projId, const QString& userId);

    // Slices of the cache; the records stay owned by the controller and live
    // until it is bound again or destroyed. Each asks the server for more
    // where the cache falls short; the answers arrive later.
    QList<SDynData*> fetchDynData(int page, int size);
    QList<SDynData*> fetchDynDataForward(const QDateTime& time, int count);
    QList<SDynData*> fetchDynDataBackward(const QDateTime& time, int count);

    // Takes the record into the cache, in time order.
    bool addDynData(SDynData* record);
    // Asks for count records from the group's initial sequence + offset.
    void loadDynData(int offset, int count);

    bool isEmpty() const;
    // Records may still come for what was asked: the group is not known yet,
    // or a page request has not been answered.
    bool isWaitingForRecords() const;
    // Records in the project's group: latest minus initial sequence.
    int getGroupMsgNum() const;
    QString userId() const;
    QString prjId() const;
    void updateUserInfo(const QString& uid, const QString& name);

    // IPushServiceSink, on the connection's thread.
    void onReceiveMessage(const MessageContext& context) override;
    void onGetGroupInfo(const pb_clt_t_group_item& group) override;
    void onError(int code) override;

signals:
    // Records arrived: false when they lie above everything held before (the
    // view fetches newer ones), true when they only filled in older ones.
    void newMessageReceived(bool bNewMsg);
    void newMsgNum(int num);
    void networkError();
    void synTaskNotify(QVariantHash attachMap);
    void groupMsgNum(int num);
    // A page request was answered with no record the cache did not hold.
    void nothingNewReceived();

private:
    void clearDynData();
    void fetchLatestData();

    std::unique_ptr<DynDataControllerPrivate> d;
};
