#pragma once

#include "DVNSyncServiceGlobal.h"
#include "ISyncService.h"

#include "HXRClient.h"

#include <QString>

#include <memory>

class CmdHandlerRegistry;

// The service behind createSyncService(). Its client's standing receiver is
// the service itself: replies that no request waits for are turned into
// commands and queued on the data-store thread.
class DVNSYNC_TEST_EXPORT SyncService : public ISyncService, public INetResponseReceiver
{
public:
    static constexpr int kTaskPageSize = 100;

    SyncService();
    ~SyncService() override;

    bool start(const QString& userId, const QString& phone) override;
    void stop() override;
    void syncUserInfo(ISyncResultObserver* observer) override;
    void syncTasks(const QString& projectId, ISyncResultObserver* observer) override;

    void onResponse(NetResponse& response) override;

private:
    QString m_phone;
    QString m_userId;  // set by start() before the client opens; read by onResponse() too
    std::shared_ptr<HXRClient> m_client;
    std::shared_ptr<const CmdHandlerRegistry> m_handlers;
};
