#pragma once

#include "KXAttachTilesGlobal.h"

#include <functional>

class FileTransferController;
class FileTransferSink;
class ICloudDocService;
class TransferRelay;

// One download that a widget runs through a cloud file service of its own:
// the service is made for the download and released when it ends. A widget
// that goes while its download runs cancels it (the destructor does), and the
// cancelled download reports to nobody.
//
// The follower's finished() must call ended() first.
class KXATTACHTILES_EXPORT TileDownload
{
public:
    using Begin = std::function<FileTransferController*(ICloudDocService& service, FileTransferSink* sink)>;

    TileDownload() = default;
    ~TileDownload();

    TileDownload(const TileDownload&) = delete;
    TileDownload& operator=(const TileDownload&) = delete;

    bool isRunning() const { return m_relay != nullptr; }
    // Cancels a running download, then starts begin's with a new service,
    // reporting to follower.
    void start(FileTransferSink* follower, const Begin& begin);
    // The download has reported its end: forget it and release the service.
    void ended();
    // Stops a running download without a report to the follower.
    void cancel();

private:
    void releaseService();

    ICloudDocService* m_service = nullptr;
    FileTransferController* m_controller = nullptr;
    TransferRelay* m_relay = nullptr;
};
