#pragma once

#include <QSize>
#include <QtGlobal>

#include <functional>
#include <initializer_list>

// What decoding a picture takes, as its header tells before any decode:
// the bytes the decode holds at its largest (the picture it makes, a
// picture its reader makes whole before scaling it, the copy the scaling
// converts that to, what the reader keeps meanwhile) and the work it does,
// in the units of kBoundedPictureMaxWork: one for each pixel it decodes and
// one for each byte of the pictures and rows it makes, which it fills and
// walks again as it converts and scales them, and what a format's reader
// works through besides (a PNG's rows as they are inflated and unfiltered;
// a JPEG's scans are counted as they come, JpegSegmentFilter.h). Worked out
// the way Qt's readers of each format go about it (the figures the callers
// give are what those readers allocate).
struct PictureCost
{
    qint64 heldBytes = 0;
    qint64 work = 0;
};

struct PictureDemand
{
    // The picture the reader makes (a GIF's: its screen).
    QSize size;
    // What making it at the size decoded takes.
    std::function<PictureCost(const QSize& decoded)> cost;
};

namespace PictureArithmetic {

// a * b, at most the largest qint64.
qint64 product(qint64 a, qint64 b);
// The sum of parts, at most the largest qint64.
qint64 total(std::initializer_list<qint64> parts);
// The bytes of a picture of size at bytesPerPixel.
qint64 pictureBytes(const QSize& size, qint64 bytesPerPixel);
// The pixels of size.
qint64 pixels(const QSize& size);

// What a reader holds that makes the whole picture at wholeBytes a pixel and
// then, when decoded is smaller, scales it smoothly: the scaling first
// converts it to a format it takes (convertedBytes a pixel, 0 when it takes
// it as it is) and makes the result at resultBytes a pixel.
qint64 wholeThenScaled(const QSize& full, int wholeBytes, int convertedBytes, int resultBytes, const QSize& decoded);

} // namespace PictureArithmetic
