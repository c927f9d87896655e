#pragma once

#include "DVNHttpGlobal.h"

#include <QString>
#include <QtGlobal>

// The download that blocks its caller (running a local event loop) until the
// file is complete or the transfer has failed.
namespace BlockingDownload {

// 0 on success; 599 when the folder cannot be made, 600 when the file cannot
// be opened, 1004 when no data arrived within the stall time, the file did
// not take the data, the answer is longer than maxBytes (announced or sent),
// it came compressed or as a part of the file ("206" with a span short of
// the whole), else the network error code. A file already at path is
// replaced; a failed download leaves no file.
DVNHTTP_TEST_EXPORT int run(const QString& url, const QString& path, qint64 maxBytes);

} // namespace BlockingDownload
