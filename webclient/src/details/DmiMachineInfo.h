#pragma once

#include "DVNHttpGlobal.h"
#include "MachineInfo.h"

// The machine's own values: the firmware's product family as the kernel
// publishes it (empty when the file is missing or unreadable, as in many
// containers), and the system version 0 (there is no Windows version number
// to send).
class DVNHTTP_TEST_EXPORT DmiMachineInfo : public MachineInfo
{
public:
    explicit DmiMachineInfo(const QString& familyFile = QStringLiteral("/sys/class/dmi/id/product_family"));

    QString machineFamily() const override;
    int systemVersion() const override { return 0; }

private:
    QString m_familyFile;
};
