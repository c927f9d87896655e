#pragma once

#include "CloudDocViewGlobal.h"

#include <QString>

// The folders the browser's file dialogs start in, one of each for the whole
// process (every browser shares them).
namespace TransferFolders {

// The first file chosen in the last upload dialog while it is there; the
// user's home folder before and after.
QString uploadStart();
CLOUDDOCVIEW_TEST_EXPORT void setUploadStart(const QString& path);

// The user's home folder at first, then the folder of the last download
// target; always ends with "/".
QString download();
CLOUDDOCVIEW_TEST_EXPORT void setDownload(const QString& folder);

} // namespace TransferFolders
