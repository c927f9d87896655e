#pragma once

#include <QString>

// A server's file name becomes a local one only as one plain file name: the
// part after its last "/" or "\"; "", "." and ".." (and names with control
// characters) give way to the fallback treated the same way, then to
// "download".
QString safeFileName(const QString& serverName, const QString& fallback);
