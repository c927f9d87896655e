#include "details/CachedMachineValues.h"

#include "MachineInfo.h"

#include <QNetworkInterface>

namespace {

QString& familyCache()
{
    static QString value;
    return value;
}

QString& interfaceCache()
{
    static QString value;
    return value;
}

} // namespace

namespace CachedMachineValues {

QString machineFamily()
{
    QString& cache = familyCache();
    if (cache.isEmpty()) {
        cache = MachineInfo::current().machineFamily();
        if (cache.isEmpty())
            cache = QStringLiteral("0");
    }
    return cache;
}

QString interfaceName()
{
    QString& cache = interfaceCache();
    if (cache.isEmpty()) {
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& networkInterface : interfaces) {
            cache = networkInterface.name();
            if (!cache.isEmpty())
                break;
        }
    }
    cache.remove(QLatin1Char('{'));
    cache.remove(QLatin1Char('}'));
    return cache;
}

void forget()
{
    familyCache().clear();
    interfaceCache().clear();
}

} // namespace CachedMachineValues
