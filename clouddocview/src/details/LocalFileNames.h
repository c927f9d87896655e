#pragma once

#include <QString>

#include <functional>

// Server file names become local names only as one plain file name: the part
// after the last "/" or "\"; "", "." and ".." (and names holding NUL) are
// refused in favour of the file id treated the same way, and then of
// "download".
QString safeLocalName(const QString& serverName, const QString& fileId);

// The name a download into path really writes: the first one, counting as the
// HTTP client does ("a(1).txt"), that no file, no download's temporary files
// and no name otherTaken() refuses already uses.
QString freeDownloadName(const QString& path, const std::function<bool(const QString&)>& otherTaken);
