#pragma once

#include "DVNHttpGlobal.h"
#include "FreeFileName.h"

#include <QString>

// Rules for the files a download writes.
namespace DownloadTarget {

// Makes the folder of path (the part before its last "/") when it is missing,
// one level only: its parent must exist. False when that fails.
DVNHTTP_TEST_EXPORT bool prepareFolder(const QString& path);

// The first name, starting with path, under which no file exists (see
// FreeFileName.h for how the names are made).
DVNHTTP_TEST_EXPORT QString freeName(const QString& path);

} // namespace DownloadTarget
