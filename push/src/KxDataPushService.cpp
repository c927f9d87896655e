/*
 * Exposes the process-wide push service as free functions. Each one forwards to the single
 * KXDataPushServiceImpl instance, which is made on first use.
 */
#include "KxDataPushService.h"

#include "details/KXDataPushServiceImpl.h"

bool kx_data_push_service_start(const QString& userId)
{
    return KXDataPushServiceImpl::instance()->start(userId);
}

void kx_data_push_service_stop()
{
    KXDataPushServiceImpl::instance()->stop();
}

void kx_data_push_service_attach(KxDataPushServiceObserver* observer)
{
    KXDataPushServiceImpl::instance()->attach(observer);
}

void kx_data_push_service_detach(KxDataPushServiceObserver* observer)
{
    KXDataPushServiceImpl::instance()->detach(observer);
}
