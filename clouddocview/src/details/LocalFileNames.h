#pragma once

#include "CloudDocViewGlobal.h"
#include "SafeLocalName.h"

#include <QString>

#include <functional>

// The name a download into path really writes: the first one, counting as the
// HTTP client does ("a(1).txt"), that no file, no download's temporary files
// and no name otherTaken() refuses already uses.
CLOUDDOCVIEW_TEST_EXPORT QString freeDownloadName(const QString& path, const std::function<bool(const QString&)>& otherTaken);
