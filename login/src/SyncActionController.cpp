#include "details/SyncActionController.h"

#include "details/LoginLog.h"
#include "details/SyncObserverRelay.h"
#include "details/SyncServiceFactory.h"

#include <chrono>

namespace {

// How long a stopped synchronisation may take to end: its request's time-out
// with room to spare.
constexpr std::chrono::milliseconds kEndWait{8000};

} // namespace

SyncActionController::SyncActionController(QObject* parent)
    : QObject(parent)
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
    if (m_relay && !m_relay->waitFinished(kEndWait)) {
        // Its synchronisation never ran or has not ended: the service's thread
        // may still run it, so the service and the relay are left to the
        // process instead of being freed under it.
        qCDebug(lcLogin) << "first sync did not end after stop; its service is kept";
        m_relay->detach();
    } else {
        m_service->release();
        delete m_relay;
    }
    m_service = nullptr;
    m_relay = nullptr;
}

void SyncActionController::onBtnSync()
{
    if (!m_service || m_relay)
        return;
    m_relay = new SyncObserverRelay(this);
    m_service->syncUserInfo(m_relay);
}

void SyncActionController::updateProgress(int)
{
}

void SyncActionController::onProgress(int, const QString&)
{
}

void SyncActionController::onFinished()
{
    emit syncCompelete(100);
}
