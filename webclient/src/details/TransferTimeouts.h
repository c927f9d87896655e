#pragma once

// How long the client waits: a synchronous request at most 2000 ms for its
// reply, a download at most 30000 ms for the next data. Tests shorten them.
namespace TransferTimeouts {

int requestMs();
int downloadStallMs();

void setRequestMs(int ms);       // <= 0 restores the default
void setDownloadStallMs(int ms); // <= 0 restores the default

} // namespace TransferTimeouts
