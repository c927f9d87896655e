#pragma once

#include "BoundedPicture.h"

#include <QSize>
#include <QString>

#include <optional>

// What came of the files whose picture was refused or could not be read,
// kept for the rest of the process so that a file shown again is neither
// decoded again nor (its copy being kept) downloaded again. A result is
// known by the file's path with the size and the way it was asked for, and
// holds as long as the file is the one it was: the same file, of the same
// length, modified and changed at the same time (a file written over in
// place and given back its time of modification was still changed). The
// oldest are forgotten first, beyond kRememberedRefusals.
//
// Threads: any.
namespace RefusedPictures {

// A regular file as it stands; invalid for anything else, or nothing.
struct FileStamp
{
    bool valid = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // of its status: any write, also one whose time was set back

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp stamp(const QString& path);

// What came of the file at path, stamped so, asked for shown in mode, when
// it was refused or unreadable before.
std::optional<BoundedPicture> recall(const QString& path, const FileStamp& stamp, const QSize& shown,
                                     Qt::AspectRatioMode mode);
// Keeps what came of the file when it was refused or unreadable; nothing
// when it was decoded, or when its decode failed (for want of memory, which
// says nothing of the file).
void remember(const QString& path, const FileStamp& stamp, const QSize& shown, Qt::AspectRatioMode mode,
              const BoundedPicture& picture);

} // namespace RefusedPictures

constexpr int kRememberedRefusals = 1024;
