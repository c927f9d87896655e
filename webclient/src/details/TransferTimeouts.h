#pragma once

#include "DVNHttpGlobal.h"

// How long the client waits: a synchronous request at most 2000 ms for its
// reply, a download at most 30000 ms for the next data. Tests shorten them.
namespace TransferTimeouts {

DVNHTTP_TEST_EXPORT int requestMs();
DVNHTTP_TEST_EXPORT int downloadStallMs();

DVNHTTP_TEST_EXPORT void setRequestMs(int ms);       // <= 0 restores the default
DVNHTTP_TEST_EXPORT void setDownloadStallMs(int ms); // <= 0 restores the default

} // namespace TransferTimeouts
