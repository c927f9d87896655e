#pragma once

#include <QString>

class QLocalSocket;

namespace UserRuntimeFolder {

// A folder only the current user can enter: $XDG_RUNTIME_DIR when it is one,
// else a private folder below the temporary folder, made on first use. Empty
// when neither can be had safely (the folder exists but belongs to someone
// else, or is open to others).
QString path();

// True when the peer at the other end of a connected local socket runs as the
// same user as this process.
bool peerIsSameUser(const QLocalSocket& socket);

} // namespace UserRuntimeFolder
