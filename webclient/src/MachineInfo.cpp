#include "MachineInfo.h"

#include "details/CachedMachineValues.h"
#include "details/DmiMachineInfo.h"

namespace {

const MachineInfo* installed = nullptr;

const MachineInfo& machineDefault()
{
    static const DmiMachineInfo dmi;
    return dmi;
}

} // namespace

const MachineInfo& MachineInfo::current()
{
    return installed ? *installed : machineDefault();
}

void MachineInfo::install(const MachineInfo* source)
{
    installed = source;
    CachedMachineValues::forget();
}
