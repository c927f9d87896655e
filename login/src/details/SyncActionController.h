#pragma once

#include "ISyncService.h"

#include <QObject>
#include <QString>

class SyncObserverRelay;

// Runs the first synchronisation of the signed-in user's own information: it
// owns the synchronisation service for that time and hears its end. The
// service calls it on the data-store thread; the end reaches the user-
// interface thread as the queued signal syncCompelete.
class SyncActionController : public QObject, public ISyncResultObserver
{
    Q_OBJECT
public:
    explicit SyncActionController(QObject* parent);
    // A synchronisation still running is stopped first; the controller goes
    // only once the service is done with it.
    ~SyncActionController() override;

    // Creates the service and starts it for the user. False when it could
    // not start; the service is then stopped and released already.
    bool start(const QString& userId, const QString& loginName);
    // Stops the service and releases it once its synchronisation has ended.
    void stop();

    void onProgress(int percent, const QString& text) override;
    void onFinished() override;

signals:
    void syncCompelete(int progress);

public slots:
    void onBtnSync();
    void updateProgress(int progress);

private:
    ISyncService* m_service = nullptr;
    SyncObserverRelay* m_relay = nullptr;
};
