#pragma once

#include <QString>

// The machine values of the common parameters, looked up until a non-empty
// value has been found and then kept for the life of the process.
namespace CachedMachineValues {

// "dev": the installed MachineInfo's family, "0" when it knows none.
QString machineFamily();
// "uuid": the name of the first network interface that has one, without "{" and "}".
QString interfaceName();
// Forgets both (a new MachineInfo was installed).
void forget();

} // namespace CachedMachineValues
