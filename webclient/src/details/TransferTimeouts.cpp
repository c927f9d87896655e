#include "details/TransferTimeouts.h"

#include <atomic>

namespace {

constexpr int kRequestMs = 2000;
constexpr int kDownloadStallMs = 30000;

std::atomic<int> requestTimeout{kRequestMs};
std::atomic<int> downloadStall{kDownloadStallMs};

} // namespace

namespace TransferTimeouts {

int requestMs()
{
    return requestTimeout.load();
}

int downloadStallMs()
{
    return downloadStall.load();
}

void setRequestMs(int ms)
{
    requestTimeout = ms > 0 ? ms : kRequestMs;
}

void setDownloadStallMs(int ms)
{
    downloadStall = ms > 0 ? ms : kDownloadStallMs;
}

} // namespace TransferTimeouts
