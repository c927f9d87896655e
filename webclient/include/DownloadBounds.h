#pragma once

#include <QtGlobal>

// How long each kind of download may be: a bound that no real file of its
// kind reaches, so that a server sending without end fills neither memory nor
// disk. A download announced longer than its bound fails at once; one that
// grows past it is cut off there; either way what it wrote is removed and it
// ends as a failed download (TransferFailed). Where a file's record gives its
// size, the download must be exactly that long, and the record cannot lift
// the bound (ofRecord). The installer package has its own bound beside its
// name and digest (UpdatePackage::kMaxSize).
namespace DownloadBounds {

// Avatars, thumbnails and the viewer's pictures: room for a 50 MB photo.
constexpr qint64 kPicture = qint64(64) * 1024 * 1024;

// A voice message: the longest one the player takes (30 minutes of 20 ms
// frames) at AMR-NB's highest rate (32-byte frames), after its 6-byte magic
// line; 2,880,006 bytes.
constexpr qint64 kVoice = 6 + qint64(30 * 60 * 50) * 32;

// A file attached to a task or a work report: the task page takes none of
// 200 MiB or more.
constexpr qint64 kAttachment = qint64(200) * 1024 * 1024;

// Any file the system keeps: a file record counts its size in a signed 32-bit
// number, and no upload of this program is 2 GiB or larger.
constexpr qint64 kFile = qint64(2) * 1024 * 1024 * 1024;

// The lengths a download's whole file may have, from least to most bytes. A
// file shorter than least is not the file either: its download fails as one
// longer than most does, and leaves nothing; with least above most no length
// is the file. One number is the bound of a kind: at most that, at least
// nothing.
struct Lengths
{
    constexpr Lengths(qint64 mostBytes = kFile)
        : least(0)
        , most(mostBytes)
    {
    }
    constexpr Lengths(qint64 leastBytes, qint64 mostBytes)
        : least(leastBytes)
        , most(mostBytes)
    {
    }

    qint64 least;
    qint64 most;
};

// The lengths of a file whose record gives its size: exactly that size when
// the record gives one (more than 0), otherwise the bound of its kind. The
// bound holds whatever a record says: a size past it is no file of the kind,
// and no length is taken (least above most), so that a record cannot open
// the disk to a server that sends without end.
constexpr Lengths ofRecord(qint64 recordedBytes, qint64 kindBound)
{
    return recordedBytes <= 0 ? Lengths(kindBound)
                              : Lengths(recordedBytes, recordedBytes <= kindBound ? recordedBytes : kindBound);
}

} // namespace DownloadBounds
