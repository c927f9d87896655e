#pragma once

// Ordinary photos as cameras and wallpaper makers write them: light and
// colour that change smoothly across the picture, with the fine noise of a
// camera's sensor over it, so that they pack as real photos do (a few bits a
// pixel), coded as progressive JPEGs, ten scans as libjpeg writes them.
// Header only, Qt Gui.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QtMath>

#include <vector>

namespace OrdinaryPhotos {

// A scene of size: three colours, each a sum of a wave across and a wave
// down the picture, and noise of about noise levels either side.
inline QImage scene(const QSize& size, int noise)
{
    QImage image(size, QImage::Format_RGB32);
    const int width = size.width();
    std::vector<int> across(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        const double f = double(x) / width;
        across[size_t(x) * 3] = int(100 + 80 * f + 30 * qSin(f * 17));
        across[size_t(x) * 3 + 1] = int(70 + 25 * qSin(f * 7 + 1));
        across[size_t(x) * 3 + 2] = int(130 - 70 * f + 20 * qCos(f * 11));
    }
    quint32 seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0xff);
    };
    for (int y = 0; y < size.height(); ++y) {
        const double f = double(y) / size.height();
        const int down[3] = {int(-40 * f + 20 * qSin(f * 5)), int(60 * f + 25 * qSin(f * 23)),
                             int(20 * qCos(f * 13 + 2))};
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                const int grain = noise > 0 ? (random() + random() - 255) * noise / 255 : 0;
                channel[c] = qBound(0, across[size_t(x) * 3 + size_t(c)] + down[c] + grain, 255);
            }
            row[x] = qRgb(channel[0], channel[1], channel[2]);
        }
    }
    return image;
}

// scene(size, noise) as a progressive JPEG of quality, its Huffman codes
// made for it as cameras' and editors' are.
inline QByteArray progressiveJpeg(const QSize& size, int noise, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(true);
    writer.setOptimizedWrite(true);
    if (!writer.write(scene(size, noise)))
        return QByteArray();
    return bytes;
}

} // namespace OrdinaryPhotos
