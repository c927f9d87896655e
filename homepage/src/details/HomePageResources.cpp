/*
 * Registers the Home and PersonInfo resource files once per process through call_once, and calls
 * initShellResources on every call.
 */
#include "details/HomePageResources.h"

#include "ShellResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerHomePageResources()
{
    Q_INIT_RESOURCE(Home);
    Q_INIT_RESOURCE(PersonInfo);
}

void initHomePageResources()
{
    static std::once_flag once;
    std::call_once(once, registerHomePageResources);
    initShellResources();
}
