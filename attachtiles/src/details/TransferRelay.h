#pragma once

#include "FileTransfer.h"

// Stands between a download and the object that follows it, for as long as
// the download runs: it passes the reports on while the follower is there,
// drops them once detach() was called, and frees itself after finished().
// A follower that goes away before its download ends detaches first, then
// cancels: the cancelled download may report at once, or on a later turn of
// the event loop, and reaches nobody.
class TransferRelay final : public FileTransferSink
{
public:
    explicit TransferRelay(FileTransferSink* follower);

    void detach();

    void response(qint64 done, qint64 total) override;
    // The follower hears of the end after the relay is gone, so it must
    // forget the relay (and the controller) there.
    void finished(int code, const QString& uploadId) override;

private:
    ~TransferRelay() = default;

    FileTransferSink* m_follower;
};
