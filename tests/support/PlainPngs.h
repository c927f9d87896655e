#pragma once

// PNGs as people have them: scans of pages, screenshots, wallpapers and
// photos, at their real sizes, in each colour type, with the content that
// decides what their decode costs: flat (all of one colour), a page (paper
// with lines of writing), a photo (smooth, a little noise in every pixel) or
// the worst an encoder may leave its reader (every row of Paeth's filter, no
// byte like another, so that deflate finds little but single bytes). The
// rows are made as filtered bytes, as an encoder leaves them, and deflated
// as they come, never held whole; each row's filter may be chosen, and the
// bit depth (8, or fewer: 1 for black and white, 2 for four greys). A
// picture made otherwise (a photo drawn or decoded) is written as an encoder
// writes it (encoded()). Header only; a program that includes it links
// KXTestPictureBombs (PictureBombs.h).

#include "PictureBombs.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace PlainPngs {

enum class Content { Flat, Page, Photo, Worst };

namespace detail {

// A deterministic stream of bytes, the same for every run.
class Noise
{
public:
    quint8 next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint8(m_state >> 56);
    }

private:
    quint64 m_state = 0x853c49e6748fea9bULL;
};

// Row y of the filtered bytes of a picture of content: its filter byte, then
// rowBytes bytes.
inline void fillRow(QByteArray& row, int y, Content content, Noise& noise)
{
    char* const bytes = row.data() + 1;
    const int count = row.size() - 1;
    switch (content) {
    case Content::Flat:
        row[0] = 0;
        std::fill(bytes, bytes + count, '\0');
        return;
    case Content::Page: {
        // Paper the same from pixel to pixel (Sub leaves nothing of it) but
        // in the lines of writing, 40 rows of every 90, where strokes come.
        row[0] = 1;
        std::fill(bytes, bytes + count, '\0');
        if (y % 90 >= 40)
            return;
        for (int x = 0; x < count; x += 16 + noise.next() % 48) {
            const int stroke = 2 + noise.next() % 10;
            for (int i = x; i < std::min(count, x + stroke); ++i)
                bytes[i] = char(noise.next() % 200);
        }
        return;
    }
    case Content::Photo:
        // Under Paeth's filter a smooth picture leaves small differences.
        row[0] = 4;
        for (int i = 0; i < count; ++i)
            bytes[i] = char(int(noise.next() % 9) - 4);
        return;
    case Content::Worst:
        // Six bits of chance in every byte: deflate codes them one by one.
        row[0] = 4;
        for (int i = 0; i < count; ++i)
            bytes[i] = char(noise.next() & 63);
        return;
    }
}

inline void deflateInto(z_stream& stream, const QByteArray& in, QByteArray& out, int flush)
{
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    stream.avail_in = uInt(in.size());
    char buffer[1 << 16];
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, int(sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0);
}

// The pixel data of rows of rowBytes[y] bytes each after its filter byte,
// row y as fill(row, y) leaves it, deflated (with deflate's search for
// repeats when searched, at zlib's level, else each byte coded on its own)
// in chunks of 64 KiB, as encoders write them.
inline QByteArray pixelChunks(const std::vector<qint64>& rowBytes, const std::function<void(QByteArray&, int)>& fill,
                              bool searched, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, 15, 8, searched ? Z_DEFAULT_STRATEGY : Z_HUFFMAN_ONLY);
    QByteArray data;
    QByteArray row;
    const int height = int(rowBytes.size());
    for (int y = 0; y < height; ++y) {
        row.resize(int(1 + rowBytes[size_t(y)]));
        fill(row, y);
        deflateInto(stream, row, data, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&stream);
    QByteArray out;
    for (int at = 0; at < data.size(); at += 65536)
        out += PictureBombs::pngChunk("IDAT", data.mid(at, 65536));
    return out;
}

// The bytes of each row of a picture of size in form, without its filter
// byte: of each of the seven passes in turn when interlaced.
inline std::vector<qint64> rowLengths(const QSize& size, const PictureBombs::PngForm& form)
{
    const PictureBombs::PngForm rowsAsIs{form.bitDepth, form.colourType, false};
    std::vector<qint64> rows;
    for (const QSize& pass : PictureBombs::detail::pngPasses(size, form.interlaced)) {
        const qint64 bytes = PictureBombs::detail::pngRawBytes(QSize(pass.width(), 1), rowsAsIs) - 1;
        rows.insert(rows.end(), size_t(pass.height()), bytes);
    }
    return rows;
}

} // namespace detail

// How a PNG's rows are made beyond their content.
struct Rows
{
    // 8 bits a channel, or fewer: 1 (black and white: grey, or a palette of
    // two), 2 or 4 (grey, or a palette of as many greys).
    int bitDepth = 8;
    // The filter byte of every row (0 None, 1 Sub, 2 Up, 3 Average, 4
    // Paeth); -1: the content's own.
    int filter = -1;
    // Deflated as encoders do, searching for repeats; else each byte is
    // coded on its own, which makes rows that pack badly several times
    // faster and packs them as badly.
    bool searched = true;
    // In the seven passes of Adam7, each pass's rows as the content's rows.
    bool interlaced = false;
};

// A PNG of size whose row y (its filter byte, then its bytes; of the seven
// passes in turn when interlaced) fill(row, y) leaves, in form (with the
// palette PictureBombs::pngHead gives), deflated as encoders do, or each
// byte coded on its own unless searched (as Rows::searched).
inline QByteArray pngOfRows(const QSize& size, const PictureBombs::PngForm& form,
                            const std::function<void(QByteArray&, int)>& fill, bool searched = true)
{
    using namespace PictureBombs;
    return pngHead(size, form) + detail::pixelChunks(detail::rowLengths(size, form), fill, searched)
           + pngChunk("IEND", {});
}

// A PNG of size in form (a palette picture has as many greys as its bits
// tell: of one bit black and white) of content, with chunks (whole ones, as
// PictureBombs::pngChunk makes them) before its pixels.
inline QByteArray png(const QSize& size, int colourType, Content content, const QList<QByteArray>& chunks = {},
                      const Rows& rows = {})
{
    using namespace PictureBombs;
    const PngForm form{rows.bitDepth, colourType, rows.interlaced};
    QByteArray out = pngHead(size, form);
    if (colourType == 3 && rows.bitDepth > 1) {
        // Its palette of greys in place of the two pngHead gives.
        out.chop(12 + 6);
        const int greys = 1 << rows.bitDepth;
        QByteArray palette;
        for (int i = 0; i < greys; ++i)
            palette.append(3, char(i * 255 / (greys - 1)));
        out += pngChunk("PLTE", palette);
    }
    for (const QByteArray& chunk : chunks)
        out += chunk;
    detail::Noise noise;
    const auto fill = [&](QByteArray& row, int y) {
        detail::fillRow(row, y, content, noise);
        if (rows.filter >= 0)
            row[0] = char(rows.filter);
    };
    return out + detail::pixelChunks(detail::rowLengths(size, form), fill, rows.searched) + pngChunk("IEND", {});
}

namespace detail {

// What a row's filter takes from a byte: the byte before it across (a),
// above it (b) and above that before (c).
inline int predicted(int filter, int a, int b, int c)
{
    switch (filter) {
    case 1:
        return a;
    case 2:
        return b;
    case 3:
        return (a + b) / 2;
    case 4: {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default:
        return 0;
    }
}

} // namespace detail

// picture as an encoder writes it: RGB, or RGBA where it has alpha, of 8
// bits, interlaced or not; each row's filter the one whose bytes, taken as
// signed, add up to the least (as libpng chooses them), the rows deflated
// at zlib's fastest level, as an encoder set for speed does (four times as
// fast as its default, a few per cent larger; more blocks and chunks for
// the reader, if anything).
inline QByteArray encoded(const QImage& picture, bool interlaced)
{
    using namespace PictureBombs;
    const bool alpha = picture.hasAlphaChannel();
    const QImage pixels = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int channels = alpha ? 4 : 3;
    const PngForm form{8, alpha ? 6 : 2, interlaced};
    // Each row in turn, of each pass: where its pass lies, which of the
    // pass's rows it is, and the one above it unfiltered.
    const std::vector<PictureBombs::detail::PngPassStep> steps =
        PictureBombs::detail::pngPassSteps(pixels.size(), interlaced);
    size_t pass = 0;
    int passRow = 0;
    QByteArray above, current;
    const auto fill = [&](QByteArray& row, int) {
        while (passRow >= PictureBombs::detail::pngPassSize(pixels.size(), steps[pass]).height()) {
            ++pass;
            passRow = 0;
        }
        const PictureBombs::detail::PngPassStep& step = steps[pass];
        const int count = row.size() - 1;
        if (passRow == 0)
            above.fill('\0', count);
        current.resize(count);
        const uchar* line = pixels.constScanLine(step.y0 + passRow * step.dy);
        for (int x = 0; x * channels < count; ++x)
            std::memcpy(current.data() + x * channels, line + (step.x0 + x * step.dx) * channels, size_t(channels));
        // What each filter leaves of each byte, and the sum of those taken
        // as signed.
        const auto* now = reinterpret_cast<const uchar*>(current.constData());
        const auto* up = reinterpret_cast<const uchar*>(above.constData());
        const auto left = [&](const uchar* bytes, int i) { return i >= channels ? bytes[i - channels] : 0; };
        qint64 sums[5] = {};
        for (int i = 0; i < count; ++i) {
            for (int filter = 0; filter < 5; ++filter) {
                const int predicted = detail::predicted(filter, left(now, i), up[i], left(up, i));
                sums[filter] += std::abs(int(static_cast<signed char>(now[i] - predicted)));
            }
        }
        const int chosen = int(std::min_element(sums, sums + 5) - sums);
        char* const filtered = row.data();
        filtered[0] = char(chosen);
        for (int i = 0; i < count; ++i)
            filtered[1 + i] = char(now[i] - detail::predicted(chosen, left(now, i), up[i], left(up, i)));
        std::swap(above, current);
        ++passRow;
    };
    return pngHead(pixels.size(), form)
           + detail::pixelChunks(detail::rowLengths(pixels.size(), form), fill, true, Z_BEST_SPEED)
           + pngChunk("IEND", {});
}

// An ICC profile chunk of about 3 kB, as a display's or a camera's.
inline QByteArray iccProfileChunk()
{
    QByteArray profile(3144, '\0');
    for (int i = 0; i < profile.size(); ++i)
        profile[i] = char((i * 7) % 251);
    return PictureBombs::pngChunk("iCCP", QByteArray("ICC profile\0\0", 13) + qCompress(profile).mid(4));
}

// A PNG of 16 x 16 grey pixels whose pixel data comes in count chunks, all
// empty but the last: 12 bytes a chunk.
inline QByteArray pngOfEmptyChunks(qint64 count)
{
    using namespace PictureBombs;
    return pngWithEmptyChunks(pngOf(QSize(16, 16), PngForm{8, 0, false}), count - 1);
}

} // namespace PlainPngs
