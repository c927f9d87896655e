// Pictures from outside the program: the declared size is read first, what no
// window could show is refused undecoded, the rest decoded at the size shown,
// and, from the window's thread, off it.
#include "ArithmeticJpegs.h"
#include "BoundedPicture.h"
#include "BoundedPictureLater.h"
#include "OrdinaryPhotos.h"
#include "PictureBombs.h"
#include "PlainPngs.h"
#include "ProcessMemory.h"
#include "SlowFile.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

QByteArray gifOfOnePixel()
{
    return PictureBombs::gif(QSize(1, 1));
}

// A PNG of 4,800 x 3,200 pixels of colour, not interlaced: what its reader
// scales while it reads, a row at a time. Made once.
const QByteArray& largeColourPng()
{
    static const QByteArray bytes = PictureBombs::pngOf({4800, 3200}, {8, 2, false});
    return bytes;
}

// png (of one chunk of pixel data) with its pixel data in chunks of a byte
// each.
QByteArray withPixelDataInBytes(const QByteArray& png)
{
    const int type = png.indexOf("IDAT");
    const int length = int(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(png.constData()) + type - 4));
    QByteArray out = png.left(type - 4);
    for (const char byte : png.mid(type + 4, length))
        out += PictureBombs::pngChunk("IDAT", QByteArray(1, byte));
    return out + png.mid(type + 4 + length + 4);
}

BoundedPicture decodeBytes(const QByteArray& bytes, const QSize& shown,
                           Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeBoundedPicture(&buffer, shown, mode);
}

// The peak of this process's memory while step runs, over what it held
// before, in KiB; -1 when it cannot be told.
long peakGrowthKib(const std::function<void()>& step)
{
    if (!kxtest::resetPeakResident())
        return -1;
    const long before = kxtest::residentKib();
    step();
    return kxtest::peakResidentKib() - before;
}

class PictureFiles
{
public:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private:
    QTemporaryDir m_folder;
};

TEST(BoundedPicture, PicturesAreDecodedAtTheSizeShownNeverLarger)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        QSize shown;
        Qt::AspectRatioMode mode;
        QSize decoded;
        QSize full;
    } cases[] = {
        {"PNG covering a tile", PictureBombs::picture({640, 480}, "PNG"), {66, 66}, Qt::KeepAspectRatioByExpanding,
         {88, 66}, {640, 480}},
        {"JPEG covering a tile", PictureBombs::picture({640, 480}, "JPG"), {66, 66}, Qt::KeepAspectRatioByExpanding,
         {88, 66}, {640, 480}},
        {"PNG fitted into the viewer", PictureBombs::picture({640, 480}, "PNG"), {600, 600}, Qt::KeepAspectRatio,
         {600, 450}, {640, 480}},
        {"PNG stretched to a tile", PictureBombs::picture({640, 480}, "PNG"), {66, 66}, Qt::IgnoreAspectRatio,
         {66, 66}, {640, 480}},
        {"JPEG stretched to a tile", PictureBombs::picture({640, 480}, "JPG"), {66, 66}, Qt::IgnoreAspectRatio,
         {66, 66}, {640, 480}},
        {"BMP lower than the tile it is stretched to", PictureBombs::picture({100, 50}, "BMP"), {66, 66},
         Qt::IgnoreAspectRatio, {66, 50}, {100, 50}},
        {"PNG far wider than the tile it is stretched to", PictureBombs::png({30000, 60}), {66, 66},
         Qt::IgnoreAspectRatio, {66, 60}, {30000, 60}},
        {"BMP smaller than what it covers", PictureBombs::picture({100, 50}, "BMP"), {66, 66},
         Qt::KeepAspectRatioByExpanding, {100, 50}, {100, 50}},
        {"GIF of one pixel", gifOfOnePixel(), {70, 70}, Qt::KeepAspectRatioByExpanding, {1, 1}, {1, 1}},
        {"GIF drawn on a screen larger than its frame", PictureBombs::gif({640, 480}, 1, {10, 10}), {66, 66},
         Qt::KeepAspectRatioByExpanding, {88, 66}, {640, 480}},
        {"nothing shown: the whole picture", PictureBombs::picture({640, 480}, "PNG"), {}, Qt::KeepAspectRatio,
         {640, 480}, {640, 480}},
        {"a camera's photo of 50 million pixels, scaled while read", PictureBombs::jpegOf({8160, 6120}), {70, 70},
         Qt::KeepAspectRatioByExpanding, {93, 70}, {8160, 6120}},
        {"a colour PNG of 15 million pixels, scaled while read", largeColourPng(), {70, 70},
         Qt::KeepAspectRatioByExpanding, {105, 70}, {4800, 3200}},
        {"a small 16-bit PNG, read whole", PictureBombs::pngOf({640, 480}, {16, 6, false}), {66, 66},
         Qt::KeepAspectRatioByExpanding, {88, 66}, {640, 480}},
        {"a small interlaced PNG, read whole", PictureBombs::pngOf({640, 480}, {8, 6, true}), {66, 66},
         Qt::KeepAspectRatioByExpanding, {88, 66}, {640, 480}},
        {"a small progressive CMYK JPEG", PictureBombs::jpegOf({640, 480}, {true, 4, 0, true}), {66, 66},
         Qt::KeepAspectRatioByExpanding, {88, 66}, {640, 480}},
        {"a small JPEG of two scans", PictureBombs::jpegOf({640, 480}, {false, 3, 1, true}), {66, 66},
         Qt::KeepAspectRatioByExpanding, {88, 66}, {640, 480}},
        {"a photo coded with arithmetic codes", ArithmeticJpegs::photo({1600, 1200}, 24, 90), {600, 600},
         Qt::KeepAspectRatio, {600, 450}, {1600, 1200}},
        {"a wide picture", PictureBombs::png({8000, 8}), {70, 70}, Qt::KeepAspectRatioByExpanding, {8000, 8},
         {8000, 8}},
    };
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(c.bytes, c.shown, c.mode);
        EXPECT_EQ(picture.outcome, BoundedPicture::Decoded) << c.what;
        EXPECT_EQ(picture.image.size(), c.decoded) << c.what;
        EXPECT_EQ(picture.fullSize, c.full) << c.what;
    }
}

// The sizes the program shows pictures at: a tile (stretched), an avatar
// (covered) and the viewer (fitted).
struct ShownAt
{
    QSize size;
    Qt::AspectRatioMode mode;
};
const ShownAt kShownAt[] = {{{70, 70}, Qt::KeepAspectRatioByExpanding},
                            {{66, 66}, Qt::IgnoreAspectRatio},
                            {{600, 600}, Qt::KeepAspectRatio}};

// PNGs as people have them show at every size the program shows pictures
// at, their pixel data inflated once (by the filter that counts it; its
// reader is given it stored) and the budget what the slowest of them takes
// here: pages scanned at 300 dpi, photos, wallpapers (one with its profile,
// shown whole), full-page screenshots and drawings. Flat ones here: what
// their headers tell is costed before the decode, which refused them all
// once, and what their rows cost beyond as they come. A colour one of more
// than 45 million pixels (35 in RGBA) was refused at its header, as if every
// row were of Paeth's filter and packed badly, though its reader took half a
// second: a screenshot of 1,920 x 25,000 was taken for 336 million units.
TEST(BoundedPicture, PngsAsPeopleHaveThemShowAtEverySize)
{
    const QSize a3(4960, 3508), a2(7016, 4960), wallpaper(5120, 2880), screenshot(1920, 25000);
    const auto flat = [](const QSize& size, int colourType) {
        return PictureBombs::pngOf(size, {8, colourType, false});
    };
    // The sizes shown at cost all but the same; the costliest of each kind
    // is decoded at each.
    const struct
    {
        const char* what;
        QByteArray bytes;
        QSize full;
        bool everySize;
    } cases[] = {
        {"A3 page, RGB", flat(a3, 2), a3, false},
        {"A3 page, RGBA", flat(a3, 6), a3, false},
        {"A3 page, grey", flat(a3, 0), a3, true},
        {"A3 page, palette", flat(a3, 3), a3, false},
        {"A2 page, RGB", flat(a2, 2), a2, false},
        {"A2 page, RGBA", flat(a2, 6), a2, true},
        {"A2 page, grey", flat(a2, 0), a2, true},
        {"A2 page, palette", flat(a2, 3), a2, false},
        {"photo of 16.5 Mpx, RGB", flat({4975, 3317}, 2), {4975, 3317}, false},
        {"photo of 24 Mpx, RGB", flat({6000, 4000}, 2), {6000, 4000}, false},
        {"wallpaper of 5,120 x 2,880, RGBA", flat(wallpaper, 6), wallpaper, false},
        {"full-page screenshot of 1,920 x 25,000, RGB", flat(screenshot, 2), screenshot, true},
        {"full-page screenshot of 1,920 x 25,000, RGBA", flat(screenshot, 6), screenshot, false},
    };
    for (const auto& c : cases) {
        for (const ShownAt& shown : kShownAt) {
            const BoundedPicture picture = decodeBytes(c.bytes, shown.size, shown.mode);
            EXPECT_EQ(picture.outcome, BoundedPicture::Decoded) << c.what << " at " << shown.size.width();
            EXPECT_EQ(picture.image.size(), boundedPictureScale(c.full, shown.size, shown.mode)) << c.what;
            if (!c.everySize)
                break;
        }
    }
    const BoundedPicture whole = decodeBytes(
        PictureBombs::pngOf(wallpaper, {8, 2, false}, {PlainPngs::iccProfileChunk()}), QSize());
    EXPECT_EQ(whole.outcome, BoundedPicture::Decoded) << "wallpaper with a profile, whole";
    EXPECT_EQ(whole.image.size(), wallpaper);
}

// How far one picture is from another over the pixels of `area`: the mean
// of every channel's difference, and the most.
struct ChannelsOff
{
    double mean;
    int most;
};

ChannelsOff channelsOff(const QImage& expected, const QImage& got, const QRect& area)
{
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 off = 0;
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
                off += std::abs(d);
                most = std::max(most, std::abs(d));
            }
        }
    }
    return {double(off) / (4.0 * area.width() * area.height()), most};
}

// A gradient across, dark to light, in grey of `bits` bits a pixel (1:
// black and white) dithered: each pixel the shade below the gradient's or
// the one above, as a threshold that goes across and down says.
QByteArray ditheredGradient(const QSize& size, int bits)
{
    const int lightest = (1 << bits) - 1;
    return PlainPngs::pngOfRows(size, {bits, 0, false}, [&](QByteArray& row, int y) {
        row.fill('\0'); // filter None
        for (int x = 0; x < size.width(); ++x) {
            const int level = x * lightest * 255 / (size.width() - 1);
            const int shade = level / 255 + ((x * 7 + y * 13) % 255 < level % 255 ? 1 : 0);
            const int bit = x * bits;
            row[1 + bit / 8] = char(row[1 + bit / 8] | (shade << (8 - bits - bit % 8)));
        }
    });
}

// A grey or palette PNG, which its reader makes whole at a byte a pixel or
// less, is averaged down from that, never converted whole to 32 bits for its
// scaling (that held a page of A2 five times over and refused it): it looks
// as its reader's own scaling makes it, its shades, its colours and what of
// it is clear, in each form such a picture comes in, up to its edges. It was
// averaged in square blocks first, the last ones at the bottom and the right
// partial, and then scaled, which took each block for a pixel as large as
// the others: a gradient dithered to black and white, of a size the blocks
// did not divide, was 27 of 255 off on average at 200 pixels, 29 along its
// bottom row, and a dithered one of four greys 9 and 14.
TEST(BoundedPicture, AGreyOrPalettePngScaledDownLooksAsItsReaderScalesIt)
{
    // Shades across, and a clear band at the top where the form has alpha.
    const auto drawn = [](QImage::Format format, const QVector<QRgb>& colours) {
        QImage image(900, 677, format);
        if (!colours.isEmpty())
            image.setColorTable(colours);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int level = (x * 191 / (image.width() - 1) + y * 64 / image.height());
                if (format == QImage::Format_Grayscale8)
                    image.scanLine(y)[x] = uchar(level);
                else
                    image.setPixel(x, y, y < 100 ? 0 : uint((level * (colours.size() - 1) + 127) / 255));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    QVector<QRgb> palette{qRgba(0, 0, 0, 0)};
    for (int i = 1; i < 256; ++i)
        palette << qRgba(i, 255 - i, (i * 3) % 256, i < 128 ? 128 : 255);
    QVector<QRgb> greys;
    for (int i = 0; i < 16; ++i)
        greys << qRgb(i * 17, i * 17, i * 17);
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"grey", drawn(QImage::Format_Grayscale8, {})},
        {"a palette with clear and half-clear colours", drawn(QImage::Format_Indexed8, palette)},
        {"grey of four bits", drawn(QImage::Format_Indexed8, greys)},
        {"black and white", drawn(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)})},
        {"a gradient of 1,003 x 757 dithered to black and white", ditheredGradient({1003, 757}, 1)},
        {"a gradient of 997 x 1,999 dithered to four greys", ditheredGradient({997, 1999}, 2)},
    };
    ShownAt sizes[std::size(kShownAt) + 1] = {};
    std::copy(std::begin(kShownAt), std::end(kShownAt), sizes);
    sizes[std::size(kShownAt)] = {{200, 200}, Qt::KeepAspectRatio};
    for (const auto& c : cases) {
        const QImage whole = QImage::fromData(c.bytes);
        ASSERT_FALSE(whole.isNull()) << c.what;
        for (const ShownAt& shown : sizes) {
            const QSize decoded = boundedPictureScale(whole.size(), shown.size, shown.mode);
            const BoundedPicture picture = decodeBytes(c.bytes, shown.size, shown.mode);
            ASSERT_EQ(picture.outcome, BoundedPicture::Decoded) << c.what;
            ASSERT_EQ(picture.image.size(), decoded) << c.what;
            const QImage expected = whole.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Its reader's scaling works in fixed point and rounds down: the
            // two differ by a level now and then, the same all over.
            const int w = decoded.width(), h = decoded.height();
            const struct
            {
                const char* what;
                QRect area;
            } areas[] = {{"all over", {0, 0, w, h}},   {"along the top", {0, 0, w, 1}},
                         {"along the bottom", {0, h - 1, w, 1}}, {"down the left", {0, 0, 1, h}},
                         {"down the right", {w - 1, 0, 1, h}}};
            for (const auto& area : areas) {
                const ChannelsOff off = channelsOff(expected, picture.image, area.area);
                EXPECT_LE(off.mean, 1.0) << c.what << " at " << shown.size.width() << ", " << area.what
                                         << ": how far a channel is off";
                EXPECT_LE(off.most, 4) << c.what << " at " << shown.size.width() << ", " << area.what
                                       << ": the most a channel is off";
            }
        }
    }
}

// A grey or palette PNG far wider than high, shown at a tile: its short
// side kept the blocks it was averaged in at a pixel, so that it held the
// whole picture again in 32 bits, and a row of sums of 32 bytes a column
// besides, which went uncounted (one of 1,000,000 x 25 took 158 MB above
// the start). In each form such a picture comes in, it holds what its
// reader makes of it, at a byte a pixel, and little more.
TEST(BoundedPicture, AGreyOrPalettePngFarWiderThanHighHoldsLittleBeyondItsPicture)
{
    const QSize size(400000, 25);
    const QByteArray clearBlack = PictureBombs::pngChunk("tRNS", QByteArray(1, '\0'));
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"grey", PictureBombs::pngOf(size, {8, 0, false})},
        {"a palette", PictureBombs::pngOf(size, {8, 3, false})},
        {"a palette with a clear colour", PictureBombs::pngOf(size, {8, 3, false}, {clearBlack})},
        {"grey of two bits", PictureBombs::pngOf(size, {2, 0, false})},
    };
    const long wholeKib = long(qint64(size.width()) * size.height() / 1024);
    for (const auto& c : cases) {
        BoundedPicture picture;
        const long growth = peakGrowthKib([&] { picture = decodeBytes(c.bytes, QSize(66, 66), Qt::IgnoreAspectRatio); });
        ASSERT_EQ(picture.outcome, BoundedPicture::Decoded) << c.what;
        ASSERT_EQ(picture.image.size(), QSize(66, 25)) << c.what;
        ASSERT_GE(growth, 0) << "the peak cannot be told";
        EXPECT_LT(growth, 2 * wholeKib) << c.what << ": KiB held at the peak";
    }
}

// A black-and-white drawing of A0 scanned at 300 dpi (about 9,933 x 14,043)
// is a PNG of one bit a pixel, which its reader makes whole in a bit a pixel
// (17.4 MB): it was taken for a byte a pixel (139 MB) and refused. Here one
// of 10,000 x 14,000 shows as a tile, averaged down from what its reader
// holds and no more, and looks as it is drawn: black and white above,
// beside a fine checker (half grey) and white with every fourth column black
// below. The peak of memory is the file's filter and reader and the picture
// in bits, not in bytes.
TEST(BoundedPicture, ABlackAndWhiteDrawingOfA0ShowsAsItIsDrawn)
{
    const QSize size(10000, 14000);
    const int half = size.width() / 16; // bytes of a half row, 8 pixels each
    const QByteArray drawing = PlainPngs::pngOfRows(size, {1, 0, false}, [&](QByteArray& row, int y) {
        row[0] = 0; // None
        const bool top = y < size.height() / 2;
        const char left = top ? '\x00' : (y % 2 ? '\x55' : '\xaa');
        const char right = top ? '\xff' : '\x77';
        std::fill(row.begin() + 1, row.begin() + 1 + half, left);
        std::fill(row.begin() + 1 + half, row.end(), right);
    });
    BoundedPicture picture;
    const long growth = peakGrowthKib([&] { picture = decodeBytes(drawing, QSize(66, 66), Qt::IgnoreAspectRatio); });
    ASSERT_EQ(picture.outcome, BoundedPicture::Decoded);
    ASSERT_EQ(picture.image.size(), QSize(66, 66));
    ASSERT_GE(growth, 0) << "the peak cannot be told";
    EXPECT_LT(growth, 24 * 1024) << "KiB held at the peak";
    const struct
    {
        QPoint at;
        int grey;
    } quarters[] = {{{16, 16}, 0}, {{49, 16}, 255}, {{16, 49}, 128}, {{49, 49}, 191}};
    for (const auto& quarter : quarters) {
        const QColor colour = picture.image.pixelColor(quarter.at);
        EXPECT_NEAR(colour.red(), quarter.grey, 2) << quarter.at.x() << ", " << quarter.at.y();
        EXPECT_EQ(colour.red(), colour.green());
        EXPECT_EQ(colour.red(), colour.blue());
    }
}

// What a decode would hold, or work through, is told by the file's header
// before anything of it is decoded: the picture the reader makes, whole where
// it cannot scale while it reads, the coefficients of a progressive JPEG or
// one of several scans, every pixel of a GIF's frame however far beyond its
// screen. Each of these is a small file whose decode would hold far more
// than the budget (a few hundred bytes declaring a progressive CMYK JPEG of
// 8,000 x 5,000 pixels took 331 MB) or work through billions of pixels; each
// is refused undecoded. So is a JPEG coded with arithmetic codes whose blocks,
// at the most each might cost whatever the bytes, are beyond twice the budget
// (2.2 MB of 4,000 x 3,000 pixels whose every block was the dearest took
// their reader 2 to 3.3 s; one of 6,000 x 4,000 would take about twice as
// long).
TEST(BoundedPicture, WhatItsDecodeWouldHoldOrWorkThroughBeyondTheBudgetIsRefusedUndecoded)
{
    const ShownAt tile{{66, 66}, Qt::IgnoreAspectRatio};
    const struct
    {
        const char* what;
        QByteArray bytes;
        QSize full;
        ShownAt shown{{70, 70}, Qt::KeepAspectRatioByExpanding}; // an avatar
    } cases[] = {
        {"PNG of 30,000 x 30,000", PictureBombs::png({30000, 30000}, 0), {30000, 30000}},
        {"grey PNG of 132 million pixels, read whole", PictureBombs::png({12000, 11000}, 0), {12000, 11000}},
        {"palette PNG of 130 million pixels, read whole", PictureBombs::pngOf({13000, 10000}, {8, 3, false}, {}, 0),
         {13000, 10000}},
        {"grey PNG 2,147,483,647 pixels wide, of no rows", PictureBombs::png({0x7fffffff, 2000}, 0), {0x7fffffff, 2000}},
        {"16-bit RGBA PNG", PictureBombs::pngOf({3000, 3000}, {16, 6, false}, {}, 0), {3000, 3000}},
        {"16-bit grey PNG", PictureBombs::pngOf({8000, 3000}, {16, 0, false}, {}, 0), {8000, 3000}},
        {"interlaced RGBA PNG", PictureBombs::pngOf({5000, 4000}, {8, 6, true}, {}, 0), {5000, 4000}},
        // Its reader makes an interlaced picture whole, each of its rows
        // counted at the most it may cost.
        {"interlaced RGB PNG of 6,800 x 4,500", PictureBombs::pngOf({6800, 4500}, {8, 2, true}, {}, 0), {6800, 4500}},
        // It puts an interlaced picture together from its passes pixel by
        // pixel, bit by bit below 8 bits, and works on each row it reads
        // whatever its width.
        {"interlaced black-and-white PNG of 20,000 x 10,000", PictureBombs::pngOf({20000, 10000}, {1, 0, true}, {}, 0),
         {20000, 10000}},
        {"RGB PNG of 126 x 1,000,000, scaled while read at a tile",
         PictureBombs::pngOf({126, 1000000}, {8, 2, false}, {}, 0), {126, 1000000}, tile},
        {"RGBA PNG of 12,000 x 10,000, scaled while read", PictureBombs::pngOf({12000, 10000}, {8, 6, false}, {}, 0),
         {12000, 10000}},
        {"RGB PNG of 10,000 x 12,881, scaled while read: a hundred rows more than the largest whose rows at "
         "their least the budget allows",
         PictureBombs::pngOf({10000, 12881}, {8, 2, false}, {}, 0), {10000, 12881}},
        {"progressive CMYK JPEG", PictureBombs::jpegOf({8000, 5000}, {true, 4, 0, false}), {8000, 5000}},
        {"baseline JPEG of two scans", PictureBombs::jpegOf({8000, 6000}, {false, 3, 1, false}), {8000, 6000}},
        {"JPEG of 6,000 x 4,000 coded with arithmetic codes, its blocks as dear as they might be beyond twice the "
         "budget",
         PictureBombs::jpegOf({6000, 4000}, {false, 3, 0, false, true}), {6000, 4000}},
        // The rest of the file counts with them: as many blocks as show at
        // their dearest, after a million comments of nothing.
        {"JPEG of 4,800 x 3,776 coded with arithmetic codes, after a million comments",
         PictureBombs::jpegOf({4800, 3776}, {false, 3, 0, false, true})
             .insert(2, QByteArray("\xff\xfe\x00\x02", 4).repeated(1000000)),
         {4800, 3776}},
        {"JPEG of 60,000 x 60,000, scaled while read", PictureBombs::jpeg({60000, 60000}), {60000, 60000}},
        {"BMP of 9,000 x 9,000", PictureBombs::bmp({9000, 9000}), {9000, 9000}},
        {"BMP in runs", PictureBombs::bmpRle8({8000, 5000}, 0), {8000, 5000}},
        // Its rows and pixels are within the budget; averaging them down,
        // which walks each row across the 70 columns of the result, is not.
        {"black-and-white PNG of 700 x 345,000", PictureBombs::pngOf({700, 345000}, {1, 0, false}, {}, 0),
         {700, 345000}},
        {"GIF of one pixel on a screen of 20,000 x 20,000", PictureBombs::gif({20000, 20000}, 1, {1, 1}),
         {20000, 20000}},
        {"GIF whose first frame reaches far beyond its screen",
         PictureBombs::gif({100, 100}, 1, {65535, 65535}), {100, 100}},
        {"GIF whose interlaced frame of 65,535 x 2,000 reaches far beyond its screen, each pixel a code at the worst",
         PictureBombs::gifFrameBomb({100, 100}, {65535, 2000}, -1, true), {100, 100}},
        {"GIF whose graphic control of no bytes hides a frame of 16,000 x 16,000",
         PictureBombs::gifBehindAnEmptyControl({16000, 16000}), {16000, 16000}},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        const BoundedPicture picture = decodeBoundedPicture(&buffer, c.shown.size, c.shown.mode);
        EXPECT_EQ(picture.outcome, BoundedPicture::TooLarge) << c.what;
        EXPECT_TRUE(picture.image.isNull()) << c.what;
        EXPECT_EQ(picture.fullSize, c.full) << c.what;
    }
}

// A PNG's text and profile chunks tell nothing of the pixels shown, and its
// reader holds them whole, as large as they declare or inflate to: 41 bytes
// declaring a text of 1.48 GB took 1.46 GB, a hundred compressed texts of
// 7.9 MB in 771 kB took 3.9 GB. They never reach the reader.
TEST(BoundedPicture, APngsTextIsNeverReadWhateverItDeclares)
{
    QList<QByteArray> texts;
    for (int i = 0; i < 10; ++i)
        texts << PictureBombs::pngZtxt(7900000);
    const struct
    {
        const char* what;
        QByteArray bytes;
        BoundedPicture::Outcome outcome;
    } cases[] = {
        {"41 bytes declaring a text of 1.48 GB", PictureBombs::pngDeclaringText(1484030501u), BoundedPicture::NoPicture},
        {"a text longer than a chunk may be", PictureBombs::pngDeclaringText(0x80000000u), BoundedPicture::NoPicture},
        {"a picture after ten compressed texts of 7.9 MB", PictureBombs::pngOf({64, 48}, {8, 2, false}, texts),
         BoundedPicture::Decoded},
    };
    for (const auto& c : cases) {
        BoundedPicture picture;
        const long growth = peakGrowthKib([&] { picture = decodeBytes(c.bytes, QSize(70, 70)); });
        EXPECT_EQ(picture.outcome, c.outcome) << c.what;
        ASSERT_GE(growth, 0) << "the peak cannot be told";
        EXPECT_LT(growth, 32 * 1024) << c.what << ": KiB held at the peak";
    }
}

// What passes of a file to its reader is all that makes its pixels: a valid
// picture shows as its reader shows the whole file, its colours and its
// transparency, whatever text, profiles, metadata or later frames it holds.
TEST(BoundedPicture, AValidPictureShowsAsItsReaderShowsIt)
{
    QImage shaded(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < shaded.height(); ++y) {
        for (int x = 0; x < shaded.width(); ++x)
            shaded.setPixelColor(x, y, QColor(x * 6, y * 8, 120, (x * 7 + y) % 256));
    }
    shaded.setText(QStringLiteral("Comment"), QStringLiteral("a text the file carries"));
    const auto written = [&shaded](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        shaded.save(&buffer, format);
        return bytes;
    };
    // Chunks and segments a picture may carry, put in after its header.
    const QByteArray png = written("PNG");
    const QList<QByteArray> ancillary = {
        PictureBombs::pngChunk("gAMA", QByteArray("\x00\x00\xb1\x8f", 4)),
        PictureBombs::pngChunk("tEXt", QByteArray("Author\0somebody", 15)),
        PictureBombs::pngChunk("iCCP", QByteArray("profile\0\0", 9) + qCompress(QByteArray(3000, 'p')).mid(4)),
        PictureBombs::pngChunk("iTXt", QByteArray("Title\0\0\0\0\0a title", 17)),
        PictureBombs::pngZtxt(100000),
    };
    QByteArray pngWithChunks = png.left(33);
    for (const QByteArray& chunk : ancillary)
        pngWithChunks += chunk;
    pngWithChunks += png.mid(33);
    const QByteArray jpeg = written("JPG"); // with its text as a comment
    const auto segment = [](char marker, const QByteArray& data) {
        return QByteArray(1, '\xff') + marker + char((data.size() + 2) >> 8) + char((data.size() + 2) & 0xff) + data;
    };
    const QByteArray jpegWithSegments = jpeg.left(2) + segment('\xe1', QByteArray("Exif\0\0", 6) + QByteArray(60000, 'e'))
                                        + segment('\xe2', QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(60000, 'i'))
                                        + segment('\xfe', QByteArray(60000, 'c')) + jpeg.mid(2);
    // A few bytes after the pixel data's stream, which its reader passes
    // over: in the chunk the stream ends in, or in one of their own.
    const auto withBytesAfterItsStream = [](const QByteArray& png, bool inItsChunk) {
        const int at = png.indexOf("IDAT") - 4;
        const int length = int(qFromBigEndian<quint32>(png.constData() + at));
        const QByteArray stream = png.mid(at + 8, length);
        const QByteArray after(4, '\0');
        const QByteArray chunks = inItsChunk ? PictureBombs::pngChunk("IDAT", stream + after)
                                             : PictureBombs::pngChunk("IDAT", stream) + PictureBombs::pngChunk("IDAT", after);
        return png.left(at) + chunks + png.mid(at + 12 + length);
    };
    QByteArray gifWithComment = PictureBombs::gif({16, 16}, 2, {4, 4});
    gifWithComment.insert(19, QByteArray("\x21\xfe\x03" "abc" "\x00" "\x21\xf9\x04\x01\x00\x00\x00\x00", 15));
    QByteArray gifWithEmptyControl = PictureBombs::gifFrameBomb({64, 48}, {64, 48});
    gifWithEmptyControl.insert(19, QByteArray("\x21\xf9\x00\x00", 4));
    QFile waitingAnimation(QStringLiteral(":/gif/resources/images/WaitDialog/wait.gif"));
    ASSERT_TRUE(waitingAnimation.open(QIODevice::ReadOnly));

    const struct
    {
        const char* what;
        QByteArray bytes;
        bool clear; // its top left pixel, by its transparent colour
    } cases[] = {
        {"PNG with alpha and text", png, false},
        {"PNG among gamma, text and a profile", pngWithChunks, false},
        {"PNG with bytes after its stream, in the chunk it ends in", withBytesAfterItsStream(png, true), false},
        {"PNG with bytes after its stream, in a chunk of their own", withBytesAfterItsStream(png, false), false},
        {"palette PNG whose black is clear",
         PictureBombs::pngOf({16, 16}, {8, 3, false}, {PictureBombs::pngChunk("tRNS", QByteArray(1, '\0'))}), true},
        {"grey PNG whose black is clear",
         PictureBombs::pngOf({16, 16}, {8, 0, false}, {PictureBombs::pngChunk("tRNS", QByteArray(2, '\0'))}), true},
        {"16-bit PNG", PictureBombs::pngOf({32, 24}, {16, 6, false}), false},
        // Of more rows than a block the reader is given at a time holds.
        {"PNG of a photo's rows", PlainPngs::png({300, 200}, 6, PlainPngs::Content::Photo), false},
        {"PNG of rows that pack badly", PlainPngs::png({300, 200}, 2, PlainPngs::Content::Worst), false},
        {"PNG of a page whose pixel data comes a byte at a time",
         withPixelDataInBytes(PlainPngs::png({200, 300}, 0, PlainPngs::Content::Page)), false},
        {"PNG of 2,000 x 1,000 that packs a thousandfold", PictureBombs::pngOf({2000, 1000}, {8, 6, false}), false},
        {"interlaced PNG", PictureBombs::pngOf({32, 24}, {8, 2, true}), false},
        {"JPEG with a comment", jpeg, false},
        {"JPEG with Exif, a profile and comments", jpegWithSegments, false},
        {"progressive JPEG", PictureBombs::jpegScans({64, 48}, 0), false},
        {"CMYK JPEG", PictureBombs::jpegOf({64, 48}, {false, 4, 0, true}), false},
        {"JPEG with restart markers", PictureBombs::jpegWithRestarts({64, 48}, 2, false), false},
        {"JPEG with fill bytes before its restart markers and stuffed bytes",
         PictureBombs::jpegWithRestarts({64, 48}, 2, true), false},
        {"GIF of two frames, a comment and a clear colour", gifWithComment, true},
        {"GIF of long runs", PictureBombs::gifFrameBomb({64, 48}, {64, 48}), false},
        {"GIF with a graphic control of no bytes", gifWithEmptyControl, false},
        {"the program's own waiting animation", waitingAnimation.readAll(), false},
        {"an interlaced GIF, each pixel a code of its own", PictureBombs::gifOfOwnCodes({40, 30}, true), false},
        {"BMP", written("BMP"), false},
    };
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(c.bytes, QSize());
        ASSERT_EQ(picture.outcome, BoundedPicture::Decoded) << c.what;
        const QImage expected = QImage::fromData(c.bytes);
        ASSERT_FALSE(expected.isNull()) << c.what;
        EXPECT_EQ(picture.image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << c.what;
        if (c.clear)
            EXPECT_EQ(picture.image.pixelColor(0, 0).alpha(), 0) << c.what;
    }
}

// A GIF's codes may stand for far more pixels than its frame holds, each for
// up to 4,091 of them, which its reader works through all the same: 2.9 MB of
// them held a decode for 13 s. The frame is read up to where its codes have
// given every pixel of it, and no further.
TEST(BoundedPicture, AGifFrameIsReadNoFurtherThanItsPixels)
{
    const QByteArray bomb = PictureBombs::gifFrameBomb({100, 100}, {100, 100}, 4000000000LL);
    QBuffer buffer;
    buffer.setData(bomb);
    buffer.open(QIODevice::ReadOnly);
    const BoundedPicture picture = decodeBoundedPicture(&buffer, QSize(70, 70));
    EXPECT_EQ(picture.outcome, BoundedPicture::Decoded);
    EXPECT_EQ(picture.image.size(), QSize(70, 70));
    EXPECT_LT(buffer.pos(), 64 * 1024) << "bytes read of " << bomb.size();
}

// How many decodes of a file were answered from what came of it before,
// without reading it, while it runs.
int decodesRecalled(const std::function<void()>& step)
{
    static int recalled = 0;
    recalled = 0;
    QLoggingCategory::setFilterRules(QStringLiteral("kx.widgets.pictures.debug=true"));
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.startsWith(QLatin1String("not decoded again")))
            ++recalled;
    });
    step();
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    return recalled;
}

// What came of a file refused, or one that is no picture, comes again without
// a decode for as long as the file is the same, so that a tile, an avatar or
// the viewer showing it again costs nothing; once it is another file, it is
// read afresh. Here a picture is written over it in place, of the same
// length, and its time of modification set back: it is another file all the
// same.
TEST(BoundedPicture, WhatCameOfAFileRefusedOrUnreadableComesAgainWhileItIsTheSame)
{
    PictureFiles files;
    const QByteArray picture = PictureBombs::picture({64, 48}, "PNG");
    const struct
    {
        const char* name;
        QByteArray bytes;
        BoundedPicture::Outcome outcome;
    } cases[] = {
        {"refused.png", PictureBombs::png({30000, 30000}, 0), BoundedPicture::TooLarge},
        {"page.png", PictureBombs::htmlPage(), BoundedPicture::NoPicture},
    };
    for (const auto& c : cases) {
        // As long as each other: after the end of the picture, and of the page.
        const int length = qMax(c.bytes.size(), picture.size());
        const QString path = files.write(QLatin1String(c.name), c.bytes.leftJustified(length, '\n'));
        ASSERT_EQ(decodeBoundedPictureFile(path, QSize(70, 70)).outcome, c.outcome) << c.name;
        BoundedPicture again;
        EXPECT_EQ(decodesRecalled([&] { again = decodeBoundedPictureFile(path, QSize(70, 70)); }), 1) << c.name;
        EXPECT_EQ(again.outcome, c.outcome) << c.name;

        struct stat before = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)); // the same file, written over
        ASSERT_EQ(file.write(picture.leftJustified(length, '\n')), length);
        file.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        EXPECT_EQ(decodeBoundedPictureFile(path, QSize(70, 70)).outcome, BoundedPicture::Decoded) << c.name;
    }
}

// A decode that runs out of memory ends as a failed one, and the program
// goes on: Qt's containers and operator new throw std::bad_alloc when an
// allocation fails (such a throw from a decode thread ended the program),
// while a reader finding no memory for its picture gives a null one, as for
// a file it cannot read (which showed as "no picture"), and so did a grey
// picture read whole that found none for the picture it is averaged into
// once the memory was back. Either way it says
// nothing of the file: not "no picture", which the callers take for a copy to
// remove and fetch again, nor kept as what comes of it. The helper decodes a
// picture on a thread of its own as it is, then with too little memory, then
// again.
TEST(BoundedPicture, ADecodeThatRunsOutOfMemoryFailsAndTheFileShowsLater)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the helper stands in for the C library's allocator, which the address sanitizer replaces";
#endif
    PictureFiles files;
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* limit; // the helper's
        const char* shown = "tile"; // or "viewer"
    } cases[] = {
        {"no memory for the row of sums of a PNG scaled as it is read", PictureBombs::pngOf({4000, 10}, {8, 2, false}),
         "headroom"},
        {"no memory for a 16-bit RGBA PNG read whole", PictureBombs::pngOf({1700, 1700}, {16, 6, false}), "large"},
        {"no memory for the window that inflates a PNG's pixel data", PictureBombs::pngOf({2000, 200}, {8, 2, false}),
         "window"},
        {"no memory for the picture a grey PNG read whole is averaged into, in the viewer",
         PictureBombs::pngOf({1500, 1200}, {8, 0, false}), "second", "viewer"},
    };
    for (const auto& c : cases) {
        const QString path = files.write(QStringLiteral("%1.png").arg(c.limit), c.bytes);
        QProcess helper;
        helper.start(QStringLiteral(KX_BOUNDED_PICTURE_HELPER), {path, QLatin1String(c.limit), QLatin1String(c.shown)});
        ASSERT_TRUE(helper.waitForFinished(30000)) << c.what;
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << c.what << helper.readAllStandardError().constData();
        EXPECT_EQ(helper.exitCode(), 0) << c.what;
        EXPECT_EQ(helper.readAllStandardOutput().trimmed().toStdString(),
                  "decoded: 0, out of memory: 4, afterwards: 0")
            << c.what;
    }
}

// Its reader works through every scan of a JPEG over all the blocks of the
// scan's components, however few bytes the scan holds: 147 kB of a hundred
// scans of 6,000 x 6,000 grey pixels held a thread for 2.2 to 3.2 s, and
// 330 kB of more for a minute. What the scans come to is counted as they
// come, and so are the markers between them and the restarts and stuffed
// bytes within them, which the reader takes one by one (64 MiB of them held a
// decode for 3.4 s; 200 MB of comments of nothing in a progressive picture,
// walked before its decode, 3.3 s, and of restarts in a sequential one
// 3.2 s), and so is every segment by its length and every other byte walked
// (190 MB of fill bytes took the walks of a progressive picture 150 ms, of
// tables, which its reader reads a byte at a time, 220 ms, of Exif 45 ms;
// 200 MB of Huffman tables of no codes, each a segment, after a progressive
// picture's first scan 2.6 to 2.9 s), and each scan by the tables its reader
// makes ready for it (a million scans of three components, a block of each,
// took 1.5 to 1.9 s): a file of more than the budget leaves is refused
// there, read no further, while a small picture of many
// scans shows. Of a PNG, its reader inflates whatever compressed data
// follows the rows: 1 MB holding 1 GB of zeros after the rows of 64 x 48
// pixels held a thread for 2.4 s, 4 MB for 10 s. Its pixel data is counted
// as it is inflated, and a stream that goes on past the rows is refused
// there, as one refused as it was read wherever the blocks the file is read
// in begin (the header's block may hold the whole bomb), while one that ends
// a few bytes late shows. Its rows cost what their filters and deflate's
// codes for them take beyond the least its header tells, counted as they
// come: a picture whose rows cost the most is refused as it is read.
TEST(BoundedPicture, AFileThatGoesOnBeyondWhatItsBudgetLeavesIsRefusedAsItIsRead)
{
    const PictureBombs::PngForm rgb{8, 2, false};
    const PictureBombs::PngForm interlaced{8, 6, true};
    // A JPEG with count markers of no segment (TEM) before its end.
    const auto withMarkers = [](const QByteArray& jpeg, int count) {
        return jpeg.chopped(2) + QByteArray("\xff\x01", 2).repeated(count) + jpeg.right(2);
    };
    // A JPEG with count comments of nothing before its end.
    const auto withComments = [](const QByteArray& jpeg, int count) {
        return jpeg.chopped(2) + QByteArray("\xff\xfe\x00\x02", 4).repeated(count) + jpeg.right(2);
    };
    // A JPEG whose first scan's coded data begins with count restart markers.
    const auto withRestarts = [](const QByteArray& jpeg, int count) {
        const int scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
        const int coded = scan + 2 + (uchar(jpeg[scan + 2]) << 8 | uchar(jpeg[scan + 3]));
        return QByteArray(jpeg).insert(coded, QByteArray("\xff\xd0", 2).repeated(count));
    };
    // A JPEG with bytes before its end.
    const auto withBeforeItsEnd = [](const QByteArray& jpeg, const QByteArray& bytes) {
        return jpeg.chopped(2) + bytes + jpeg.right(2);
    };
    // count segments of marker, each of content.
    const auto segments = [](char marker, const QByteArray& content, int count) {
        const int length = content.size() + 2;
        return (QByteArray(1, '\xff') + marker + char(length >> 8) + char(length & 0xff) + content).repeated(count);
    };
    const QByteArray exif(65533, '\0');
    const QByteArray tables = (QByteArray(1, '\0') + QByteArray(64, '\x01')).repeated(1008);
    // After a comment of nothing, bytes between segments.
    const auto between = [](int count) { return QByteArray("\xff\xfe\x00\x02", 4) + QByteArray(count, '\0'); };
    const QByteArray manyScans = PictureBombs::jpegScans({400, 300}, 14450);
    const QByteArray moreScans = PictureBombs::jpegScans({400, 300}, 15186);
    const QByteArray fewOfEach =
        QByteArray(65536, '\xff') + segments('\xe1', exif, 4) + between(262144) + segments('\xdb', tables, 1);
    // The largest frame the budget allows on a screen of 100 x 100, each of
    // its pixels counted at its worst.
    const QSize gifEdgeFrame(10300, 10300);
    const struct
    {
        const char* what;
        QByteArray bytes;
        QSize size;
        BoundedPicture::Outcome outcome;
        bool cutShort = false; // refused well before the end of the file
    } cases[] = {
        {"a JPEG as written", PictureBombs::jpegScans({400, 300}, 0), {400, 300}, BoundedPicture::Decoded},
        {"a thousand scans of a small picture", PictureBombs::jpegScans({400, 300}, 1000), {400, 300},
         BoundedPicture::Decoded},
        {"a hundred scans of 6,000 x 6,000", PictureBombs::jpegScans({6000, 6000}, 100), {6000, 6000},
         BoundedPicture::TooManyScans},
        {"forty thousand scans of a small picture", PictureBombs::jpegScans({400, 300}, 40000), {400, 300},
         BoundedPicture::TooManyScans},
        // The scans leave about 16 million units; the reader takes each
        // marker on its own, and so does the walk before the decode.
        {"14,450 scans of a small picture, then six million markers", withMarkers(manyScans, 6000000), {400, 300},
         BoundedPicture::TooManyScans},
        {"14,450 scans of a small picture, then two million comments of nothing", withComments(manyScans, 2000000),
         {400, 300}, BoundedPicture::TooManyScans, true},
        {"14,450 scans of a small picture, the first beginning with two million restart markers",
         withRestarts(manyScans, 2000000), {400, 300}, BoundedPicture::TooManyScans, true},
        {"14,450 scans of a small picture, the first followed by 600,000 Huffman tables, each a segment",
         PictureBombs::jpegWithAfterFirstScan(
             manyScans, PictureBombs::jpegTable(PictureBombs::JpegTable::Huffman).repeated(600000)),
         {400, 300}, BoundedPicture::TooManyScans, true},
        // Each scan costs its reader the tables it makes ready for it.
        {"a baseline CMYK JPEG of 8 x 8 whose first scan, of three components, comes 700,000 times",
         PictureBombs::jpegWithFirstScanAgain(PictureBombs::jpegOf({8, 8}, {false, 4, 3, true}), 700000), {8, 8},
         BoundedPicture::TooManyScans, true},
        // The scans leave about 0.2 million units.
        {"15,186 scans of a small picture, then a few of each other kind of byte walked",
         withBeforeItsEnd(moreScans, fewOfEach), {400, 300}, BoundedPicture::Decoded},
        // A fill byte costs a quarter of a unit, a byte of tables half of one.
        {"15,186 scans of a small picture, then 1.1 MB of fill bytes",
         withBeforeItsEnd(moreScans, QByteArray(1100000, '\xff')), {400, 300}, BoundedPicture::TooManyScans},
        {"15,186 scans of a small picture, then 650 kB of tables",
         withBeforeItsEnd(moreScans, segments('\xdb', tables, 10)), {400, 300}, BoundedPicture::TooManyScans},
        {"15,186 scans of a small picture, then 4 MB of fill bytes",
         withBeforeItsEnd(moreScans, QByteArray(4000000, '\xff')), {400, 300}, BoundedPicture::TooManyScans, true},
        {"15,186 scans of a small picture, then 16 MB of Exif",
         withBeforeItsEnd(moreScans, segments('\xe1', exif, 250)), {400, 300}, BoundedPicture::TooManyScans, true},
        {"15,186 scans of a small picture, then 16 MB between its segments",
         withBeforeItsEnd(moreScans, between(16000000)), {400, 300}, BoundedPicture::TooManyScans, true},
        {"15,186 scans of a small picture, then 4 MB of tables",
         withBeforeItsEnd(moreScans, segments('\xdb', tables, 61)), {400, 300}, BoundedPicture::TooManyScans, true},
        // Its frame, far wider than its screen, leaves about 1.6 million
        // units: each sub-block costs work however small, and so do each
        // byte of the frame's codes and each clear code.
        {"GIF whose comment comes in half a million sub-blocks of a byte",
         PictureBombs::gifWithCommentBlocks(PictureBombs::gif({100, 100}, 1, gifEdgeFrame), 500000), {100, 100},
         BoundedPicture::TooManyScans},
        {"GIF whose codes are followed by 400,000 sub-blocks of a byte",
         PictureBombs::gifOfBlocksPastItsCodes({100, 100}, gifEdgeFrame, 400000), {100, 100},
         BoundedPicture::TooManyScans},
        {"GIF whose codes are followed by 2 MB in sub-blocks of 255 bytes",
         PictureBombs::gifOfBlocksPastItsCodes({100, 100}, gifEdgeFrame, 8000, 255), {100, 100},
         BoundedPicture::TooManyScans},
        {"GIF whose codes are 4 million clear codes", PictureBombs::gifOfClearCodes({100, 100}, gifEdgeFrame, 500000),
         {100, 100}, BoundedPicture::TooManyScans},
        {"a PNG whose stream ends 16 bytes after its rows", PictureBombs::pngWithTrailingData({64, 48}, rgb, 16),
         {64, 48}, BoundedPicture::Decoded},
        // Its passes' rows counted a byte short each would refuse it.
        {"an interlaced 1-bit grey PNG of 3 x 40,000 whose pixel data comes a byte at a time",
         withPixelDataInBytes(PictureBombs::pngOf({3, 40000}, {1, 0, true})), {3, 40000}, BoundedPicture::Decoded},
        {"a PNG whose stream holds 100 MB of zeros after its rows",
         PictureBombs::pngWithTrailingData({64, 48}, rgb, 100000000), {64, 48}, BoundedPicture::TooManyScans, true},
        {"an interlaced PNG whose stream holds 100 MB of zeros after its rows",
         PictureBombs::pngWithTrailingData({64, 48}, interlaced, 100000000), {64, 48}, BoundedPicture::TooManyScans,
         true},
        // A picture of 10,000 x 12,660 leaves about 3 million units; each
        // chunk walked costs work (16.6 million empty ones, 199 MB, took
        // 0.8 s), and so do each block of the stream (17 million that each
        // bring codes of their own, 196 MB, took 17.6 s) and each byte that
        // inflates to nothing.
        {"a PNG whose pixel data comes after two million empty chunks of it",
         PictureBombs::pngWithEmptyChunks(PictureBombs::pngOf({10000, 12660}, rgb, {}, 0), 2000000), {10000, 12660},
         BoundedPicture::TooManyScans, true},
        {"a PNG whose pixel data comes after 600,000 empty chunks of it",
         PictureBombs::pngWithEmptyChunks(PictureBombs::pngOf({10000, 12660}, rgb, {}, 0), 600000), {10000, 12660},
         BoundedPicture::TooManyScans},
        {"a PNG whose pixel data is 100,000 blocks that each bring codes and hold nothing",
         PictureBombs::pngOfCodedEmptyBlocks({10000, 12660}, rgb, 100000), {10000, 12660},
         BoundedPicture::TooManyScans},
        {"a PNG whose pixel data is two million empty blocks", PictureBombs::pngOfEmptyBlocks({10000, 12660}, rgb,
                                                                                              2000000),
         {10000, 12660}, BoundedPicture::TooManyScans, true},
        // One of 10,000 x 12,000 leaves about 17 million after the codes
        // of its rows; each block costs what the most its header may cost
        // (one that brings all the codes deflate has, and tables as large as
        // they make, costs as much as 5 us: a million of them that each held
        // six bytes of the rows, 55 MB, showed after 6 s on a slower core
        // while a block counted a fifth of that).
        {"a PNG of all its rows whose pixel data begins with 40,000 blocks that each bring all the codes deflate "
         "has",
         PictureBombs::pngOfSmallCodedBlocks({10000, 12000}, rgb, 40000, 40000), {10000, 12000},
         BoundedPicture::TooManyScans, true},
        {"a PNG whose stream ends 16 bytes after its rows, in chunks of a byte",
         withPixelDataInBytes(PictureBombs::pngWithTrailingData({64, 48}, rgb, 16)), {64, 48},
         BoundedPicture::Decoded},
        // Its header tells what the rows cost at the least; every row of
        // Paeth's filter and packing badly, they cost far more, which is
        // counted as they come.
        {"a screenshot of 1,920 x 25,000 whose every row is of Paeth's filter and packs badly",
         PlainPngs::png({1920, 25000}, 2, PlainPngs::Content::Worst, {}, {8, -1, false}), {1920, 25000},
         BoundedPicture::TooManyScans},
        {"a PNG of 4,000 x 3,000 whose stream holds 100 MB of zeros after its rows",
         PictureBombs::pngWithTrailingData({4000, 3000}, rgb, 100000000), {4000, 3000},
         BoundedPicture::TooManyScans, true},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        const BoundedPicture picture = decodeBoundedPicture(&buffer, QSize(70, 70));
        EXPECT_EQ(picture.outcome, c.outcome) << c.what;
        EXPECT_EQ(picture.image.isNull(), c.outcome != BoundedPicture::Decoded) << c.what;
        EXPECT_EQ(picture.fullSize, c.size) << c.what;
        if (c.cutShort)
            EXPECT_LT(buffer.pos(), c.bytes.size() / 2) << c.what << ": read no further";
    }
}

// Photos coded progressively, as cameras, editors and wallpaper makers write
// them: their reader works through every scan over the whole picture, and
// holds the coefficients of all of it, before it makes a row, whatever the
// size shown. Each scan costs what its header says it holds (a first scan of
// a band or a refinement, of one component or all), and its bytes: an
// 18 Mpx camera photo of ten scans, taken for ten scans that each refine
// every coefficient, was refused at every size after its decode had taken
// about a second, and so was a 5,120 x 2,880 wallpaper read whole. A
// 31.5 Mpx photo of heavy grain at quality 98 (29 MB, which its reader
// decodes in 1.1 to 1.3 s) was refused while the bytes of its refining
// scans counted twice what they cost and its coefficients several times.
// Made once.
TEST(BoundedPicture, OrdinaryProgressivePhotosShowAtEverySize)
{
    static const QByteArray camera = OrdinaryPhotos::progressiveJpeg({5640, 3172}, 60, 95);
    static const QByteArray wallpaper = OrdinaryPhotos::progressiveJpeg({5120, 2880}, 24, 92);
    static const QByteArray grain = OrdinaryPhotos::progressiveJpeg({6480, 4860}, 60, 98);
    const struct
    {
        const char* what;
        const QByteArray& bytes;
        QSize shown;
        Qt::AspectRatioMode mode;
        QSize decoded;
    } cases[] = {
        {"a camera's photo of 18 Mpx in a tile", camera, {66, 66}, Qt::IgnoreAspectRatio, {66, 66}},
        {"a camera's photo of 18 Mpx as an avatar", camera, {70, 70}, Qt::KeepAspectRatioByExpanding, {124, 70}},
        {"a camera's photo of 18 Mpx in the viewer", camera, {600, 600}, Qt::KeepAspectRatio, {600, 337}},
        {"a wallpaper of 5,120 x 2,880 in the viewer", wallpaper, {600, 600}, Qt::KeepAspectRatio, {600, 337}},
        {"a wallpaper of 5,120 x 2,880 whole", wallpaper, {}, Qt::KeepAspectRatio, {5120, 2880}},
        {"a photo of 31.5 Mpx of heavy grain at quality 98 as an avatar", grain, {70, 70},
         Qt::KeepAspectRatioByExpanding, {93, 70}},
    };
    ASSERT_FALSE(camera.isEmpty());
    ASSERT_FALSE(wallpaper.isEmpty());
    ASSERT_FALSE(grain.isEmpty());
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(c.bytes, c.shown, c.mode);
        EXPECT_EQ(picture.outcome, BoundedPicture::Decoded) << c.what;
        EXPECT_EQ(picture.image.size(), c.decoded) << c.what;
    }
}

// A photo that shows, at every size the program shows pictures at or in
// the viewer alone (where it costs the most), at the size it is shown at.
struct ShownPhoto
{
    const char* what;
    const QByteArray& bytes;
    QSize full;
    bool everySize;
};

void expectShown(const std::vector<ShownPhoto>& photos)
{
    const QSize viewer(600, 600);
    for (const ShownPhoto& photo : photos) {
        ASSERT_FALSE(photo.bytes.isEmpty()) << photo.what;
        for (const ShownAt& shown : kShownAt) {
            if (!photo.everySize && shown.size != viewer)
                continue;
            const BoundedPicture picture = decodeBytes(photo.bytes, shown.size, shown.mode);
            EXPECT_EQ(picture.outcome, BoundedPicture::Decoded) << photo.what << " at " << shown.size.width();
            EXPECT_EQ(picture.image.size(), boundedPictureScale(photo.full, shown.size, shown.mode)) << photo.what;
        }
    }
}

// Photos as people have them saved as interlaced PNGs, by an encoder, at
// every size: in RGB, and in RGBA (the picture its reader makes whole, and
// the copy its scaling premultiplies, about all a decode may hold). They
// were refused from 21 Mpx in RGB and from 15 in RGBA, as if putting their
// passes together took their reader about 27 ns a pixel beyond the picture
// it makes whole (7 to 10 ns, that picture's making and scaling among
// them). The RGB one, near the most work a decode may do, is decoded at
// every size; the RGBA one, near the most a decode may hold, in the viewer,
// where it holds the most. Made once.
TEST(BoundedPicture, InterlacedPhotosShowAtEverySize)
{
    static const QByteArray rgb = PlainPngs::encoded(OrdinaryPhotos::scene({6240, 4160}, 8), true);
    static const QByteArray rgba =
        PlainPngs::encoded(OrdinaryPhotos::scene({4800, 3300}, 8).convertToFormat(QImage::Format_ARGB32), true);
    expectShown({
        {"an interlaced PNG of a photo of 6,240 x 4,160 in RGB", rgb, {6240, 4160}, true},
        {"an interlaced PNG of a photo of 4,800 x 3,300 in RGBA", rgba, {4800, 3300}, false},
    });
}

// Photos coded with arithmetic codes, as jpegtran -arithmetic codes a
// camera's JPEG again, at every size: a phone's in 4:2:2, a wallpaper in
// 4:4:4 and a photo in 4:2:0. They were refused from 200,000 blocks
// (8.5 Mpx in 4:2:0), each block counted as the dearest a block can be
// (about 9 us), though a photo's cost its reader 5 to 25 times less. The
// phone's, near the most blocks a picture may have at their dearest, is
// decoded at every size, the others in the viewer, the dearest. Made once.
TEST(BoundedPicture, PhotosCodedWithArithmeticCodesShowAtEverySize)
{
    const auto photo = [](const QSize& size, const QSize& lumaSampling) {
        const QByteArray camera = ArithmeticJpegs::jpeg(OrdinaryPhotos::scene(size, 24), 90, lumaSampling);
        return ArithmeticJpegs::recoded(camera);
    };
    static const QByteArray phone = photo({4208, 3120}, {2, 1});
    static const QByteArray wallpaper = photo({3200, 2000}, {1, 1});
    static const QByteArray twelve = photo({4000, 3000}, {2, 2});
    expectShown({
        {"a phone's photo of 13.1 Mpx in 4:2:2", phone, {4208, 3120}, true},
        {"a wallpaper of 3,200 x 2,000 in 4:4:4", wallpaper, {3200, 2000}, false},
        {"a photo of 12 Mpx in 4:2:0", twelve, {4000, 3000}, false},
    });
}

// A device that can be read only once, front to back, as a download that
// is still coming.
class Stream : public QIODevice
{
public:
    explicit Stream(const QByteArray& bytes)
        : m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count > 0 ? count : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_read = 0;
};

// A JPEG whose scans come to more work than its budget leaves is refused
// before its reader works through any of them where its file can be read
// twice: 147 kB of a hundred scans of 6,000 x 6,000 grey pixels held the
// 69 MB of their coefficients and worked through nearly half the scans
// before their refusal. Each scan counts what its header says it holds and
// each byte of it what the reader does with it, at the dearest bytes a scan
// can hold (PictureBombs::jpegOfDenseScans): 38 MB of them at 2,000 x 1,504,
// the most its budget allows, took their reader 1.5 to 1.7 s, and so did
// 44 MB of first scans. A scan with arithmetic codes counts each block at
// what a photo's costs and, with the rest of the file within twice the
// budget, at the most it might cost, whatever its bytes. One that can be
// read only once is refused as it is read, all the same.
TEST(BoundedPicture, AJpegWhoseScansComeToMoreThanItsBudgetIsRefusedBeforeItsDecode)
{
    const QByteArray bomb = PictureBombs::jpegScans({6000, 6000}, 100);
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a hundred scans of 6,000 x 6,000", bomb},
        {"scans of 2,000 x 1,504 that refine each coefficient with each bit, ten more than the budget allows",
         PictureBombs::jpegOfDenseScans({2000, 1504}, 107, true)},
        {"first scans of 2,000 x 1,504 that code each coefficient in two bits, six more than the budget allows",
         PictureBombs::jpegOfDenseScans({2000, 1504}, 66, false)},
        {"ten scans of AC coefficients of 2,000 x 1,504 with arithmetic codes, coded in nothing",
         PictureBombs::jpegOfArithmeticScans({2000, 1504}, 10)},
    };
    for (const auto& c : cases) {
        QBuffer file;
        file.setData(c.bytes);
        file.open(QIODevice::ReadOnly);
        BoundedPicture picture;
        const long growth = peakGrowthKib([&] { picture = decodeBoundedPicture(&file, QSize(70, 70)); });
        EXPECT_EQ(picture.outcome, BoundedPicture::TooManyScans) << c.what;
        ASSERT_GE(growth, 0) << "the peak cannot be told";
        EXPECT_LT(growth, 16 * 1024) << c.what << ": KiB held at the peak";
    }

    Stream stream(bomb);
    EXPECT_EQ(decodeBoundedPicture(&stream, QSize(70, 70)).outcome, BoundedPicture::TooManyScans);
}

TEST(BoundedPicture, WhatIsNoPictureIsNoneWhateverItsName)
{
    const QByteArray png = PictureBombs::picture({64, 48}, "PNG");
    // Its reader refuses both, its pixel data whole but for a byte.
    const QByteArray photo = PlainPngs::png({64, 48}, 2, PlainPngs::Content::Photo);
    QByteArray brokenCheckSum = photo;
    brokenCheckSum[photo.indexOf("IEND") - 8] = char(brokenCheckSum[photo.indexOf("IEND") - 8] ^ 1);
    QByteArray brokenStream = photo;
    brokenStream[photo.indexOf("IDAT") + 6] = '\xff';
    brokenStream = PictureBombs::pngHead({64, 48}, {8, 2, false})
                   + PictureBombs::pngChunk("IDAT", brokenStream.mid(photo.indexOf("IDAT") + 4,
                                                                       photo.indexOf("IEND") - 8 - photo.indexOf("IDAT") - 4))
                   + PictureBombs::pngChunk("IEND", {});
    ASSERT_TRUE(QImage::fromData(brokenCheckSum).isNull());
    ASSERT_TRUE(QImage::fromData(brokenStream).isNull());
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"an HTML page", PictureBombs::htmlPage()},
        {"an empty file", QByteArray()},
        {"a GIF without a frame", PictureBombs::gif({70, 70}, 0)},
        {"a GIF of no pixels", PictureBombs::gif({0, 0})},
        {"a PNG cut after its header", png.left(33)},
        {"a JPEG of 255 components in 2,000 scans, each of them naming 255", PictureBombs::jpegOfComponents(255, 255, 2000)},
        {"a JPEG whose scans name five components", PictureBombs::jpegOfComponents(5, 5, 100)},
        {"a PNG of no rows", PictureBombs::png({64, 0}, 0)},
        {"a PNG whose pixel data has a wrong check sum", brokenCheckSum},
        {"a PNG whose pixel data breaks", brokenStream},
        {"a PNG whose pixel data stops before its rows", PictureBombs::pngOf({64, 48}, {8, 2, false}, {}, 20)},
        {"text that starts like a BMP", QByteArrayLiteral("BMW 320i, 2016, 80,000 km")},
        {"a picture format that is not read", QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"/>")},
        {"XPM", QByteArrayLiteral("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n")},
    };
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(c.bytes, QSize(70, 70));
        EXPECT_EQ(picture.outcome, BoundedPicture::NoPicture) << c.what;
        EXPECT_TRUE(picture.image.isNull()) << c.what;
    }

    PictureFiles files;
    const BoundedPicture misnamed = decodeBoundedPictureFile(files.write("photo.jpg", png), QSize());
    EXPECT_EQ(misnamed.outcome, BoundedPicture::Decoded) << "the first bytes say PNG";
    EXPECT_EQ(misnamed.image.pixelColor(1, 1), QColor(Qt::darkCyan));
    EXPECT_TRUE(decodeBoundedPictureFile(files.write("page.png", PictureBombs::htmlPage()), QSize()).outcome
                == BoundedPicture::NoPicture);
    EXPECT_TRUE(decodeBoundedPictureFile(files.write("x", QByteArray()) + "-missing", QSize()).outcome
                == BoundedPicture::NoPicture);
}

TEST(BoundedPictureLater, TheResultComesOnTheAskersThread)
{
    PictureFiles files;
    const QString path = files.write("a.png", PictureBombs::picture({640, 480}, "PNG"));
    QObject receiver;
    std::unique_ptr<BoundedPicture> result;
    QThread* handedOn = nullptr;
    decodeBoundedPictureLater(path, QSize(66, 66), Qt::KeepAspectRatioByExpanding, &receiver,
                              [&](const BoundedPicture& picture) {
                                  result = std::make_unique<BoundedPicture>(picture);
                                  handedOn = QThread::currentThread();
                              });
    EXPECT_FALSE(result) << "never at once";
    ASSERT_TRUE(waitUntil([&] { return result != nullptr; }));
    EXPECT_EQ(handedOn, receiver.thread());
    EXPECT_EQ(result->image.size(), QSize(88, 66));
}

TEST(BoundedPictureLater, NothingComesToAnAskerThatWentOrStopped)
{
    PictureFiles files;
    const QString path = files.write("a.png", largeColourPng());
    int handedOver = 0;
    auto gone = std::make_unique<QObject>();
    decodeBoundedPictureLater(path, QSize(70, 70), Qt::KeepAspectRatio, gone.get(),
                              [&](const BoundedPicture&) { ++handedOver; });
    gone.reset();
    QObject stopped;
    decodeBoundedPictureLater(path, QSize(70, 70), Qt::KeepAspectRatio, &stopped,
                              [&](const BoundedPicture&) { ++handedOver; });
    stopBoundedPicturesLater(&stopped);
    // A later decode of the same file that ends shows the earlier ones would
    // have by then.
    QObject probe;
    bool probed = false;
    decodeBoundedPictureLater(path, QSize(70, 70), Qt::KeepAspectRatio, &probe,
                              [&](const BoundedPicture&) { probed = true; });
    ASSERT_TRUE(waitUntil([&] { return probed; }));
    EXPECT_TRUE(nothingHappens([&] { return handedOver > 0; }, 100));
}

// A label that goes takes its decode along at the decode's next read: the
// decode holds none of the two picture threads for the rest of a file that
// is large or comes slowly. Here both threads read a picture that comes
// slowly when their labels go; the rest of it then comes but for its last
// byte, which a decode reading on would wait for. A third picture gets a
// thread all the same.
TEST(BoundedPictureLater, ADecodeWhoseLabelWentEndsAtItsNextRead)
{
    QTemporaryDir folder;
    // Less than a pipe holds, so that it can be sent whole to a decode that
    // reads no more.
    const QByteArray stalling = PictureBombs::pngOf({4000, 3000}, {8, 2, false});
    ASSERT_LT(stalling.size(), 60000);
    const int first = 2000;
    std::vector<std::unique_ptr<SlowFile>> slow;
    std::vector<std::unique_ptr<QLabel>> labels;
    for (const char* name : {"first.png", "second.png"}) {
        slow.push_back(std::make_unique<SlowFile>(folder.filePath(QLatin1String(name)), stalling));
        ASSERT_TRUE(slow.back()->send(first));
        labels.push_back(std::make_unique<QLabel>());
        showBoundedPictureLater(labels.back().get(), slow.back()->path(), QSize(30, 30));
    }
    ASSERT_TRUE(waitUntil([&] { return slow[0]->drained() && slow[1]->drained(); })) << "both decodes read";
    labels.clear();
    for (const auto& picture : slow)
        ASSERT_TRUE(picture->send(stalling.size() - first - 1));

    PictureFiles files;
    QLabel label;
    bool shown = false;
    showBoundedPictureLater(&label, files.write("next.png", PictureBombs::picture({64, 64}, "PNG")), QSize(30, 30),
                            [&](const BoundedPicture& picture) { shown = picture.isDecoded(); });
    EXPECT_TRUE(waitUntil([&] { return shown; })) << "a thread came free";
}

TEST(BoundedPictureLater, ALabelKeepsWhatItShowedUnlessThePictureIsThere)
{
    PictureFiles files;
    QPixmap placeholder(10, 10);
    placeholder.fill(Qt::red);
    const struct
    {
        const char* what;
        QByteArray bytes;
        BoundedPicture::Outcome outcome;
    } cases[] = {
        {"a picture", PictureBombs::picture({640, 480}, "PNG"), BoundedPicture::Decoded},
        {"an HTML page", PictureBombs::htmlPage(), BoundedPicture::NoPicture},
        {"a picture bomb", PictureBombs::png({30000, 30000}, 0), BoundedPicture::TooLarge},
    };
    for (const auto& c : cases) {
        QLabel label;
        label.setPixmap(placeholder);
        std::unique_ptr<BoundedPicture> ended;
        showBoundedPictureLater(&label, files.write(QStringLiteral("shown.png"), c.bytes), QSize(30, 30),
                                [&](const BoundedPicture& picture) {
                                    ended = std::make_unique<BoundedPicture>(picture);
                                });
        ASSERT_TRUE(waitUntil([&] { return ended != nullptr; })) << c.what;
        EXPECT_EQ(ended->outcome, c.outcome) << c.what;
        const QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
        if (c.outcome == BoundedPicture::Decoded) {
            EXPECT_EQ(shown.height(), qRound(30 * label.devicePixelRatioF())) << c.what;
            EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::darkCyan)) << c.what;
        } else {
            EXPECT_EQ(shown.size(), QSize(10, 10)) << c.what;
        }
    }
}

TEST(BoundedPictureLater, AnOlderPictureNeverReplacesANewerOne)
{
    PictureFiles files;
    const QString older = files.write("older.png", PictureBombs::png({2000, 2000}));
    const QString newer = files.write("newer.png", PictureBombs::picture({64, 64}, "PNG"));
    const QString slow = files.write("slow.png", largeColourPng());
    QLabel label;
    showBoundedPictureLater(&label, older, QSize(30, 30));
    bool newerShown = false;
    showBoundedPictureLater(&label, newer, QSize(30, 30), [&](const BoundedPicture&) { newerShown = true; });
    // Asked for after the older one, and a larger task: by the time it is
    // handed over, so would the older picture have been.
    QObject probe;
    bool probed = false;
    decodeBoundedPictureLater(slow, QSize(70, 70), Qt::KeepAspectRatio, &probe,
                              [&](const BoundedPicture&) { probed = true; });
    ASSERT_TRUE(waitUntil([&] { return newerShown && probed; }));
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().pixelColor(1, 1), QColor(Qt::darkCyan));
}

} // namespace
