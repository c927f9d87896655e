#include "PersonInfo/PersonInfoResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerPersonInfoResources()
{
    Q_INIT_RESOURCE(PersonInfo);
}

void initPersonInfoResources()
{
    static std::once_flag once;
    std::call_once(once, registerPersonInfoResources);
}
