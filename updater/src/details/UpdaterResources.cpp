/*
 * Registers the DVNUpdate resources on the first call only: the function-local static is
 * initialised once, and later calls find it already set.
 */
#include "details/UpdaterResources.h"

#include <QtGlobal>

static void registerResources()
{
    Q_INIT_RESOURCE(DVNUpdate);
}

void initUpdaterResources()
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
}
