#include "details/SyncActionController.h"

#include "details/LoginLog.h"
#include "details/SyncServiceFactory.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// How long a stopped synchronisation may take to end: its request's time-out
// with room to spare.
constexpr auto kEndWait = std::chrono::milliseconds(8000);

} // namespace

// Opened when the service has called onFinished; shared, so that the service's
// thread never touches the controller after opening it.
struct SyncActionController::EndGate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;

    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        isOpen = true;
        opened.notify_all();
    }

    bool waitOpen()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return opened.wait_for(lock, kEndWait, [this] { return isOpen; });
    }
};

SyncActionController::SyncActionController(QObject* parent)
    : QObject(parent)
    , m_end(std::make_shared<EndGate>())
{
    connect(this, SIGNAL(syncCompelete(int)), this, SLOT(updateProgress(int)));
}

SyncActionController::~SyncActionController()
{
    stop();
}

bool SyncActionController::start(const QString& userId, const QString& loginName)
{
    m_service = SyncServiceFactory::create();
    if (!m_service)
        return false;
    if (m_service->start(userId, loginName))
        return true;
    qCDebug(lcLogin).noquote() << "first sync could not start , uid " << userId;
    stop();
    return false;
}

void SyncActionController::stop()
{
    if (!m_service)
        return;
    m_service->stop();
    if (m_requested && !m_end->waitOpen()) {
        // The service may still reach its activity; it is left to the
        // process rather than freed under it.
        qCDebug(lcLogin) << "first sync did not end after stop; its service is kept";
        m_service = nullptr;
        return;
    }
    m_service->release();
    m_service = nullptr;
}

void SyncActionController::onBtnSync()
{
    if (!m_service)
        return;
    m_requested = true;
    m_service->syncUserInfo(this);
}

void SyncActionController::updateProgress(int)
{
}

void SyncActionController::onProgress(int, const QString&)
{
}

void SyncActionController::onFinished()
{
    // Taken first: once the gate is open the controller may be gone.
    const std::shared_ptr<EndGate> end = m_end;
    emit syncCompelete(100);
    end->open();
}
