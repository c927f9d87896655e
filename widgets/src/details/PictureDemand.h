#pragma once

#include <QSize>
#include <QtGlobal>

#include <functional>
#include <initializer_list>

// What decoding a picture takes, as its header tells before any decode:
// the bytes the decode holds at its largest (the picture it makes, a
// picture its reader makes whole before scaling it, the copy the scaling
// converts that to, what the reader keeps meanwhile) and the pixels it
// decodes. Worked out the way Qt's readers of each format go about it (the
// figures the callers give are what those readers allocate).
struct PictureCost
{
    qint64 heldBytes = 0;
    qint64 pixels = 0;

    // A unit for each pixel decoded and one for each byte held, which the
    // decode fills and walks again as it converts and scales: about ten
    // nanoseconds of a core each, whatever the format.
    qint64 work() const;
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
