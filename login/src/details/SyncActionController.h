#pragma once

#include "ISyncService.h"

#include <QObject>
#include <QString>

#include <memory>

// Runs the first synchronisation of the signed-in user's own information: it
// owns the synchronisation service for that time and hears its end. The
// service calls it on the data-store thread; the end reaches the user-
// interface thread as the queued signal syncCompelete.
class SyncActionController : public QObject, public ISyncResultObserver
{
    Q_OBJECT
public:
    explicit SyncActionController(QObject* parent);
    // A synchronisation still running is stopped first, and the controller
    // goes only once the service is done with it.
    ~SyncActionController() override;

    // Creates the service and starts it for the user. False when it could
    // not start; the service is then stopped and released already.
    bool start(const QString& userId, const QString& loginName);
    // Stops and releases the service (after its end has been heard).
    void stop();

    void onProgress(int percent, const QString& text) override;
    void onFinished() override;

signals:
    void syncCompelete(int progress);

public slots:
    void onBtnSync();
    void updateProgress(int progress);

private:
    struct EndGate;

    ISyncService* m_service = nullptr;
    bool m_requested = false;
    std::shared_ptr<EndGate> m_end;
};
