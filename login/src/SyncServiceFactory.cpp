/*
 * Makes sync services: create() calls the factory installed by replace(), or createSyncService()
 * when none is set.
 */
#include "details/SyncServiceFactory.h"

#include "ISyncService.h"

namespace {

SyncServiceFactory::Factory& installed()
{
    static SyncServiceFactory::Factory factory;
    return factory;
}

} // namespace

namespace SyncServiceFactory {

ISyncService* create()
{
    const Factory& factory = installed();
    return factory ? factory() : createSyncService();
}

void replace(Factory factory)
{
    installed() = std::move(factory);
}

} // namespace SyncServiceFactory
