#pragma once

#include "DVNPushServiceGlobal.h"
#include "details/DVNPushServiceImpl.h"

#include <QList>
#include <QObject>
#include <QPair>

class QTimer;

// The client of a project's feed. Its group id comes from the backend's answer
// to a subscription; page requests made before that are held and sent once it
// has arrived. A timer asks again for the groups of every subscribed id, so
// that the sink learns of new messages in the group.
class DVNPUSH_TEST_EXPORT ProjectFeedImpl : public QObject, public DVNPushServiceImpl
{
    Q_OBJECT

public:
    ProjectFeedImpl();
    ~ProjectFeedImpl() override;

    void getMsgs(int first, int count) override;

    // The refresh interval of clients started from now on (60 s unless changed).
    static int refreshIntervalMs();
    static void setRefreshIntervalMs(int milliseconds);

protected:
    void handleResponse(NetResponse& response) override;
    void buildSubscribeRequest(const QString& id, pb_hxr_req_helper& request) override;
    void onStarted(const QString& userId) override;
    void onStopped() override;
    bool handlesCommand(int cmd) const override;
    bool reportsErrorFor(int cmd) const override;

private slots:
    void onRefreshTimer();

private:
    void handleGroups(NetResponse& response);

    // Under the state lock: page requests waiting for the group id.
    QList<QPair<int, int>> m_pendingPages;
    QTimer* m_refreshTimer = nullptr;  // owned; caller's thread
};
