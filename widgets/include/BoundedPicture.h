#pragma once

#include "KXUIUtilityGlobal.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// Every picture that comes from outside the program (downloaded, or a file
// the user chose) is decoded here and nowhere else, so that no file can take
// more memory or time than a picture a window can show. The size a picture
// declares is read first; one beyond the limits below is refused undecoded,
// and the rest is decoded scaled down to the size it is shown at (the JPEG
// and PNG readers scale while they read, row by row); a JPEG is read no
// further than its scans allow. Only PNG, JPEG, GIF (its first frame) and BMP
// are read, their format found from their first bytes, never from a file's
// name. The program's own pictures (resources) are not read through here.
//
// Threads: any thread; each call reads on the calling thread. Decoding a
// large file takes time: from the user-interface thread go through
// BoundedPictureLater.h.

// Larger than any window could show: more than 8,000 pixels a side, or more
// than 40 million pixels in all.
constexpr int kBoundedPictureMaxSide = 8000;
constexpr qint64 kBoundedPictureMaxPixels = 40000000;
// More scans than any JPEG writer makes (they make about ten): its reader
// works through each one over the whole picture, so that a file of a few
// hundred kilobytes could hold it for minutes.
constexpr int kBoundedPictureMaxScans = 100;

struct BoundedPicture
{
    enum Outcome {
        Decoded,
        // Missing, unreadable, none of the formats, empty, or broken before
        // its first row.
        NoPicture,
        // Declares more than the limits; nothing of it was decoded.
        TooLarge,
        // A JPEG of more scans than kBoundedPictureMaxScans; read no further.
        TooManyScans,
    };

    Outcome outcome = NoPicture;
    // The picture at the size asked for; null unless Decoded.
    QImage image;
    // The size the file declares; invalid when it declares none.
    QSize fullSize;

    bool isDecoded() const { return outcome == Decoded; }
};

// The size a picture of fullSize is decoded at to be shown at `shown` (in the
// screen's pixels): scaled in proportion to fit into it (Qt::KeepAspectRatio)
// or to cover it (Qt::KeepAspectRatioByExpanding, what a label stretching or
// cutting its picture needs), or to `shown` itself (Qt::IgnoreAspectRatio, a
// picture stretched whole to its place), never enlarged; fullSize itself when
// `shown` is empty.
KXUI_EXPORT QSize boundedPictureScale(const QSize& fullSize, const QSize& shown, Qt::AspectRatioMode mode);

// Decodes what device holds (open for reading, from its current position).
// stopped, when given, is asked before each read of the device: once it says
// yes, the decode ends there, with NoPicture.
KXUI_EXPORT BoundedPicture decodeBoundedPicture(QIODevice* device, const QSize& shown,
                                                Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                                                const std::function<bool()>& stopped = {});
// Decodes the file at path (NoPicture when it cannot be opened).
KXUI_EXPORT BoundedPicture decodeBoundedPictureFile(const QString& path, const QSize& shown,
                                                    Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                                                    const std::function<bool()>& stopped = {});
