#pragma once

#include "DVNPushServiceGlobal.h"
#include "HXRClient.h"
#include "KxDataPushService.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>

#include <memory>

Q_DECLARE_METATYPE(MessageContext*)

// Receives the pushes of its own backend client on the transport's thread and
// re-emits each one, copied, through a queued signal, so that the observers
// run on the thread that owns the service.
class DVNPUSH_TEST_EXPORT KXDataPushServiceImpl : public QObject, public INetResponseReceiver
{
    Q_OBJECT

public:
    // The process's service, created by the first call in the calling thread.
    static KXDataPushServiceImpl* instance();

    KXDataPushServiceImpl();
    // Frees the pushes still waiting in the event queue.
    ~KXDataPushServiceImpl() override;

    bool start(const QString& userId);
    void stop();
    void attach(KxDataPushServiceObserver* observer);
    void detach(KxDataPushServiceObserver* observer);

    void onResponse(NetResponse& response) override;

    // Pushes copied but not yet handed to the observers.
    int queuedCount() const;

signals:
    void dispatchMessage(MessageContext* message);

private slots:
    void dispatchMessage_s(MessageContext* message);

private:
    bool isAttached(KxDataPushServiceObserver* observer) const;

    HXRClient m_client;
    bool m_started = false;  // the client is open (owner's thread only)
    mutable QReadWriteLock m_lock;
    QList<KxDataPushServiceObserver*> m_observers;

    // The contexts between the transport's thread and the owner's.
    mutable QMutex m_queuedLock;
    QList<MessageContext*> m_queued;
};
