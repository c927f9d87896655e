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
// more memory or time than a picture a window can show. Before any decode,
// its header tells what the decode would hold at the size it is to be shown
// at (the picture made; one its reader makes whole before scaling it; what
// the reader keeps meanwhile) and how much work it would be; one beyond the
// budget below is refused undecoded. So a camera's photo of 50 million pixels shows, its
// JPEG scaled while it is read, while a small file whose reader would hold
// the whole of a large picture (16-bit or interlaced PNG, progressive JPEG,
// BMP, GIF) does not. On its way to the reader a file is filtered: of a PNG
// and a JPEG only what makes the pixels passes (no text, profiles or
// metadata, which their readers hold whole however large they declare
// them), of a GIF only its first frame and of that only as much as gives
// its pixels, of a JPEG no scan beyond the work its budget leaves (its
// scans are counted as they come, each by what its own header says it
// holds: their number is not in the picture's header; one whose reader
// works through them all before its first row is walked whole first where
// it can be read twice, and refused before its decode), and of a PNG no
// pixel data past its rows (inflated and counted as it passes: its reader
// would inflate whatever follows them, a thousand bytes of zeros from each
// byte of the file) and no row beyond the work its budget leaves (its header
// tells what its rows cost at the least; what each costs beyond, by its
// filter and deflate's codes for it, is counted as it comes). Only PNG, JPEG,
// GIF and BMP are read, their format found from their first bytes, never
// from a file's name. A picture its reader makes larger than the header
// told is refused, never handed on. A decode that fails for want of memory
// ends as a failed one, which says nothing of the file. The program's own pictures (resources) are not read through here.
//
// Threads: any thread; each call reads on the calling thread. Decoding a
// large file takes time: from the user-interface thread go through
// BoundedPictureLater.h.

// The most one decode may hold, in bytes.
constexpr qint64 kBoundedPictureMaxBytes = 128 * 1000 * 1000;
// The most work one decode may do: a unit for each pixel it decodes (those of
// the file's picture; three for each of a GIF's first frame, also where it
// lies outside its screen, as each may come as a code of its own), one for
// each byte of the pictures it makes, which it fills and walks again as it
// converts and scales them, and what a format's reader
// and its filter work through besides: a PNG's rows as they are inflated
// (once, by its filter) and unfiltered (at their least with its header,
// what each costs beyond by its filter and deflate's codes for it as it
// comes; every row at its most with the header where interlaced), and the
// chunks and deflate blocks its filter walks, the averaging of a grey or
// palette PNG read whole down to the size shown (each of its rows walked
// across the columns of the picture made), a JPEG's scans, over all their
// blocks, their coded bytes and the markers, restarts and stuffed bytes
// among them (blocks coded with arithmetic codes at what a photo's cost, and
// at their dearest, with the rest of the file, within twice the budget), a
// GIF's sub-blocks and the bytes and clear codes of its frame (counted as
// they come, the file read no further than the budget). A unit
// takes at most about six nanoseconds of a core of this AMD EPYC server,
// busy with other work as it often is (the slowest: a PNG whose every row
// is of Paeth's filter and coded byte by byte, two units a byte of its
// rows), so that the slowest decode allowed takes about two
// seconds of one, 75 times what Qt's reader takes there for a 12 Mpx photo
// at the same size (a ratio that holds on a slower core too): a camera's JPEG of 50 million pixels scaled while it is
// read, a PNG of colour scaled while it is read of 35 (RGBA) to 45 (RGB)
// million pixels whose every row is of Paeth's filter and packs badly, of
// 65 million (RGB) whose rows pack badly under another filter, of 126
// million (RGB) flat (a page, a screenshot, a drawing: rows deflate makes
// by repeats), a grey PNG of 75 million pixels packing badly and one of a
// palette of 74 million (read whole at a byte a pixel and averaged down),
// one of black and white of 221 million (read whole at a bit a pixel),
// another picture read whole up to what kBoundedPictureMaxBytes holds. A
// JPEG coded with arithmetic codes whose every block is the dearest (made
// to be, never a photo) may take up to about twice as long.
constexpr qint64 kBoundedPictureMaxWork = 320 * 1000 * 1000;

struct BoundedPicture
{
    enum Outcome {
        Decoded,
        // Missing, unreadable, none of the formats, empty, or broken before
        // its first row.
        NoPicture,
        // Its header tells a decode that would hold more than
        // kBoundedPictureMaxBytes or do more than kBoundedPictureMaxWork (or
        // what came before its header is more work than that), or its reader
        // made a larger picture than the header told; nothing of it is
        // handed on.
        TooLarge,
        // Refused as the file was read once its header had passed (in the
        // same block as the header, or later): a JPEG whose scans, a PNG
        // whose rows, or a file whose markers or blocks, came to more work
        // than the budget left beside the rest of its decode, or a PNG whose
        // pixel data went on past its rows; read no further. A progressive
        // JPEG (or one of several scans) that can be read twice is walked
        // whole so before its decode, and refused undecoded.
        TooManyScans,
        // Its decode failed for want of memory (its reader found none for
        // the picture, or something threw): nothing shows now, but the file
        // is neither known to be unreadable nor too large, and may show
        // another time. Not kept as what comes of it.
        Failed,
    };

    Outcome outcome = NoPicture;
    // The picture at the size asked for; null unless Decoded.
    QImage image;
    // The size the file declares; invalid when it declares none.
    QSize fullSize;

    bool isDecoded() const { return outcome == Decoded; }
    // The file holds nothing its reader could show at any size (a page, a
    // cut or broken file): unlike one refused, whose file is whole, or one
    // whose decode failed, a copy of it is worth fetching again.
    bool isUnreadable() const { return outcome == NoPicture; }
};

// The size a picture of fullSize is decoded at to be shown at `shown` (in the
// screen's pixels): scaled in proportion to fit into it (Qt::KeepAspectRatio)
// or to cover it (Qt::KeepAspectRatioByExpanding, what a label stretching or
// cutting its picture needs), or each side to the side of `shown`
// (Qt::IgnoreAspectRatio, a picture stretched whole to its place), never
// enlarged; fullSize itself when `shown` is empty.
KXUI_EXPORT QSize boundedPictureScale(const QSize& fullSize, const QSize& shown, Qt::AspectRatioMode mode);

// Decodes what device holds (open for reading, from its current position).
// stopped, when given, is asked before each read of the device: once it says
// yes, the decode ends there, with NoPicture.
KXUI_EXPORT BoundedPicture decodeBoundedPicture(QIODevice* device, const QSize& shown,
                                                Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                                                const std::function<bool()>& stopped = {});
// Decodes the file at path (NoPicture when it cannot be opened). What came of
// a file refused or unreadable before, asked for at the same size in the same
// way, comes again without a decode while the file is the same.
KXUI_EXPORT BoundedPicture decodeBoundedPictureFile(const QString& path, const QSize& shown,
                                                    Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                                                    const std::function<bool()>& stopped = {});
