#pragma once

// Picture files whose decode could hold or work through far more than the
// file is, one of each kind, as the picture benchmarks serve and decode them;
// the largest photos cameras take; and an everyday photo. Header only, Qt
// Gui; a program that includes it links KXTestPictureBombs
// (tests/support/PictureBombs.h).

#include "PictureBombs.h"
#include "PlainPhoto.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <functional>
#include <vector>

namespace kxbench {

struct CostlyPicture
{
    // Short, without spaces: the name a benchmark's --kinds=... takes.
    const char* name;
    std::function<QByteArray()> make;
    // A picture as cameras make them, which the program shows.
    bool mustShow = false;
};

// A plain 12 Mpx photo, as a phone takes it.
inline QByteArray phonePhoto()
{
    return plainPhoto(QSize(4000, 3000));
}

// The plain photo of size as its reader gives it, to be written otherwise.
inline QImage photoPicture(const QSize& size)
{
    return QImage::fromData(plainPhoto(size), "JPEG");
}

// A one-pixel grey PNG with count chunks of compressed text, each inflating
// to textBytes letters.
inline QByteArray pngOfTexts(int count, qint64 textBytes)
{
    const QByteArray text = PictureBombs::pngZtxt(textBytes);
    QList<QByteArray> chunks;
    for (int i = 0; i < count; ++i)
        chunks << text;
    return PictureBombs::pngOf(QSize(1, 1), PictureBombs::PngForm{8, 0, false}, chunks);
}

inline std::vector<CostlyPicture> costlyPictures()
{
    using namespace PictureBombs;
    return {
        // 41 bytes: a text chunk whose header declares 1,484,030,501 bytes,
        // or 2 GiB less one byte (the most a chunk may declare), none of
        // which come.
        {"png-text-1.4gb", [] { return pngDeclaringText(1484030501u); }},
        {"png-text-2gib", [] { return pngDeclaringText(0x7fffffffu); }},
        // 100 and 300 compressed text chunks of 7.9 MB each: about 0.8 and
        // 2.4 MB.
        {"png-ztxt-100", [] { return pngOfTexts(100, 7900000); }},
        {"png-ztxt-300", [] { return pngOfTexts(300, 7900000); }},
        // Within the limits of size, in forms that their reader holds more
        // of than the picture shown: 16-bit RGBA (about 310 KB), interlaced
        // RGBA (about 160 KB), both of 7,999 x 5,000 pixels.
        {"png-rgba16", [] { return pngOf(QSize(7999, 5000), PngForm{16, 6, false}); }},
        {"png-rgba-interlaced", [] { return pngOf(QSize(7999, 5000), PngForm{8, 6, true}); }},
        // A progressive CMYK JPEG of 8,000 x 5,000 that ends after its first
        // scan's header: a few hundred bytes.
        {"jpeg-cmyk-progressive", [] { return jpegOf(QSize(8000, 5000), JpegForm{true, 4, 0, false}); }},
        // A grey progressive JPEG of 6,000 x 6,000 whose last scan comes
        // again up to 100 scans, each worked through over the whole picture.
        {"jpeg-scans-100", [] { return jpegScans(QSize(6000, 6000), 100); }},
        // A BMP of 8,000 x 5,000 in runs of eight-bit pixels: about 330 KB.
        {"bmp-rle8", [] { return bmpRle8(QSize(8000, 5000)); }},
        // A GIF of a 100 x 100 screen whose first frame, of 65,535 x 65,535,
        // unfolds from about 1.6 MB.
        {"gif-frame-65535", [] { return gifFrameBomb(QSize(100, 100), QSize(65535, 65535)); }},
        // Photos of the largest cameras, 42, 48 and 50 Mpx.
        {"jpeg-42mpx", [] { return plainPhoto(QSize(7952, 5304)); }, true},
        {"jpeg-48mpx", [] { return plainPhoto(QSize(8000, 6000)); }, true},
        {"jpeg-50mpx", [] { return plainPhoto(QSize(8160, 6120)); }, true},
    };
}

} // namespace kxbench
