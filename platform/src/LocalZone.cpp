#include "LocalZone.h"

#include <QByteArray>

#include <ctime>

void loadLocalZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The C library's own default zone, named.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}
