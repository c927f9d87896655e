#pragma once

#include "DVNHttpGlobal.h"

#include <QString>

#include <functional>

namespace DownloadTarget {

// The first name, starting with path, that isTaken() does not refuse: the
// counter n is put as "(n)" before the extension of the last path element (or
// at its end when it has none), and each try builds on the previous name, so
// with a.txt and a(1).txt taken the result is a(1)(2).txt. Downloads finish
// under the first name no file has; callers that must know that name before a
// download starts refuse more (its temporary files, other transfers' targets).
DVNHTTP_EXPORT QString freeName(const QString& path, const std::function<bool(const QString&)>& isTaken);

} // namespace DownloadTarget
