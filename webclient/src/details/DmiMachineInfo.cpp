#include "details/DmiMachineInfo.h"

#include <QFile>

DmiMachineInfo::DmiMachineInfo(const QString& familyFile)
    : m_familyFile(familyFile)
{
}

QString DmiMachineInfo::machineFamily() const
{
    QFile file(m_familyFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(256)).trimmed();
}
