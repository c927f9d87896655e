#pragma once

#include <QImage>
#include <QSize>

// Scaling down a picture its reader made whole at a byte a pixel or less (a
// grey or palette one: Format_Grayscale8, Format_Indexed8, Format_Mono,
// Format_MonoLSB) without the copy of all of it in 32 bits that smooth
// scaling first converts it to: each block of factor x factor pixels is
// averaged into a pixel of 32 bits (premultiplied where the colours have
// alpha), factor the largest whole number that leaves the averaged picture
// no smaller than decoded, and that picture is scaled smoothly to decoded.
// Besides the whole picture it holds the averaged one (reducedSize()), a row
// of sums and the result. A picture of any other format is scaled smoothly
// as it is.
//
// Threads: any; nothing is shared.

// Whether a picture of format is averaged by blocks before its scaling.
bool isReducedByBlocks(QImage::Format format);

// The averaged picture's size, of a whole one of full scaled to decoded; full
// when decoded is full or larger.
QSize reducedSize(const QSize& full, const QSize& decoded);

// whole at decoded (see above); null when whole is. Throws std::bad_alloc
// when there is no memory for what it makes, as Qt's containers do: unlike a
// null picture, which tells of a file its reader could not read, that says
// nothing of the file.
QImage reducedPicture(const QImage& whole, const QSize& decoded);
