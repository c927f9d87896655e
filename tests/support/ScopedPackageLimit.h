#pragma once

#include "UpdatePackage.h"

// A small package limit (UpdatePackage::maxSize()) while it lives, so that a
// test reaches it without writing a gigabyte.
class ScopedPackageLimit
{
public:
    explicit ScopedPackageLimit(qint64 bytes) { UpdatePackage::setMaxSize(bytes); }
    ~ScopedPackageLimit() { UpdatePackage::setMaxSize(0); }

    ScopedPackageLimit(const ScopedPackageLimit&) = delete;
    ScopedPackageLimit& operator=(const ScopedPackageLimit&) = delete;
};
