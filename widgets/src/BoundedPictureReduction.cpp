#include "details/PictureReduction.h"

#include <QVector>

#include <new>
#include <vector>

namespace {

// The block side: the largest that leaves the averaged picture no smaller
// than decoded on either side.
int blockSide(const QSize& full, const QSize& decoded)
{
    if (decoded.width() <= 0 || decoded.height() <= 0)
        return 1;
    return qMax(1, qMin(full.width() / decoded.width(), full.height() / decoded.height()));
}

// The premultiplied colour of each index a pixel of whole may hold: its
// colour table, grey levels for Format_Grayscale8; an index beyond the table
// is opaque black.
QVector<QRgb> premultipliedColours(const QImage& whole)
{
    QVector<QRgb> colours(256, qRgb(0, 0, 0));
    if (whole.format() == QImage::Format_Grayscale8) {
        for (int level = 0; level < 256; ++level)
            colours[level] = qRgb(level, level, level);
        return colours;
    }
    const QVector<QRgb> table = whole.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        colours[i] = qPremultiply(table[i]);
    return colours;
}

// The index of pixel x of a row of whole.
inline int pixelIndex(const uchar* row, int x, QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case QImage::Format_MonoLSB:
        return (row[x >> 3] >> (x & 7)) & 1;
    default:
        return row[x];
    }
}

// made, which Qt allocates without throwing: null when it found no memory.
QImage madeOrThrown(QImage made)
{
    if (made.isNull())
        throw std::bad_alloc();
    return made;
}

} // namespace

bool isReducedByBlocks(QImage::Format format)
{
    return format == QImage::Format_Grayscale8 || format == QImage::Format_Indexed8
           || format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

QSize reducedSize(const QSize& full, const QSize& decoded)
{
    // In 64 bits: a side of up to 2^31 - 1 and a block less one.
    const qint64 side = blockSide(full, decoded);
    return QSize(int((full.width() + side - 1) / side), int((full.height() + side - 1) / side));
}

QImage reducedPicture(const QImage& whole, const QSize& decoded)
{
    if (whole.isNull() || whole.size() == decoded)
        return whole;
    if (!isReducedByBlocks(whole.format()))
        return madeOrThrown(whole.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const int side = blockSide(whole.size(), decoded);
    const QSize size = reducedSize(whole.size(), decoded);
    const QVector<QRgb> colours = premultipliedColours(whole);
    const bool alpha = whole.hasAlphaChannel();
    QImage reduced = madeOrThrown(QImage(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
    const QImage::Format format = whole.format();
    // Four sums a pixel of the averaged row; a block holds at most side
    // squared pixels of 255 each.
    std::vector<quint64> sums(size_t(size.width()) * 4);
    for (int top = 0, y = 0; top < whole.height(); top += side, ++y) {
        const int bottom = qMin(top + side, whole.height());
        std::fill(sums.begin(), sums.end(), 0);
        for (int line = top; line < bottom; ++line) {
            const uchar* row = whole.constScanLine(line);
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb colour = colours[pixelIndex(row, x, format)];
                quint64* sum = &sums[size_t(x / side) * 4];
                sum[0] += qRed(colour);
                sum[1] += qGreen(colour);
                sum[2] += qBlue(colour);
                sum[3] += qAlpha(colour);
            }
        }
        auto* out = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint64 count = quint64(bottom - top) * quint64(qMin(side, whole.width() - x * side));
            const quint64* sum = &sums[size_t(x) * 4];
            const auto mean = [count](quint64 s) { return int((s + count / 2) / count); };
            out[x] = qRgba(mean(sum[0]), mean(sum[1]), mean(sum[2]), alpha ? mean(sum[3]) : 255);
        }
    }
    if (size == decoded)
        return reduced;
    return madeOrThrown(reduced.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
