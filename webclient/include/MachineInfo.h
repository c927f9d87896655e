#pragma once

#include "DVNHttpGlobal.h"

#include <QString>

// The machine values the common client parameters carry: the machine family
// ("dev") and the system version number ("sys"). By default the family is read
// from the firmware's DMI product family and the version is 0; tests install
// their own source.
class DVNHTTP_EXPORT MachineInfo
{
public:
    virtual ~MachineInfo() = default;

    // Empty when unknown.
    virtual QString machineFamily() const = 0;
    virtual int systemVersion() const = 0;

    // The source in use; never null.
    static const MachineInfo& current();
    // Replaces the source (null restores the default) and forgets the values
    // cached from the previous one. The caller keeps ownership.
    static void install(const MachineInfo* source);
};
