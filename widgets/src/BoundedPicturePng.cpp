#include "details/PngChunkFilter.h"

#include "details/PicturesLog.h"

#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kChunkHeaderBytes = 8;
constexpr int kCheckSumBytes = 4;
constexpr int kImageHeaderBytes = 13;
constexpr quint32 kLongestChunk = 0x7fffffff;
// The work of a byte of its rows as they are inflated and unfiltered: up to
// about six nanoseconds with the reader's filter of Paeth, which a file may
// give every row.
constexpr qint64 kRowByteWork = 1;
// The work of the filter's own inflate of the same byte as it passes, to
// count what the stream holds: a second inflate beside the reader's.
constexpr qint64 kFilterInflateWork = 1;

// The chunks that change how the pixels look, kept up to kPngSmallChunks.
bool isSmallPixelChunk(const QByteArray& type)
{
    return type == "PLTE" || type == "tRNS" || type == "gAMA" || type == "cHRM" || type == "sRGB";
}

int pngChannels(int colourType)
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// The bytes of a row of width pixels of h, without its filter byte.
qint64 pngRowBytes(qint64 width, const PngChunkFilter::Header& h)
{
    using namespace PictureArithmetic;
    return total({product(width, h.bitDepth * pngChannels(h.colourType)), 7}) / 8;
}

// What h's pixel data inflates to: each row after its filter byte, of each
// of the seven passes when interlaced (a pass of no pixels has no rows).
qint64 pngInflatedRows(const PngChunkFilter::Header& h)
{
    using namespace PictureArithmetic;
    const qint64 width = h.size.width();
    const qint64 height = h.size.height();
    if (!h.interlaced)
        return product(height, total({pngRowBytes(width, h), 1}));
    // Where each pass starts and how far it steps, across and down.
    const int x0[] = {0, 4, 0, 2, 0, 1, 0};
    const int y0[] = {0, 0, 4, 0, 2, 0, 1};
    const int dx[] = {8, 8, 4, 4, 2, 2, 1};
    const int dy[] = {8, 8, 8, 4, 4, 2, 2};
    qint64 rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const qint64 across = width > x0[pass] ? (width - x0[pass] + dx[pass] - 1) / dx[pass] : 0;
        const qint64 down = height > y0[pass] ? (height - y0[pass] + dy[pass] - 1) / dy[pass] : 0;
        if (across > 0)
            rows = total({rows, product(down, total({pngRowBytes(across, h), 1}))});
    }
    return rows;
}

// What Qt's PNG reader holds to make a picture of decoded from one of h.
PictureCost pngCost(const PngChunkFilter::Header& h, const QSize& decoded)
{
    using namespace PictureArithmetic;
    const QSize full = h.size;
    const bool colour = h.colourType == 2 || h.colourType == 4 || h.colourType == 6;
    const bool alpha = h.colourType == 4 || h.colourType == 6 || h.transparent;
    qint64 picture = 0;
    if (colour && h.bitDepth <= 8) {
        // 32-bit pixels. Not interlaced and smaller, the reader scales them
        // while it reads, a row at a time (a row of sums, four 32-bit ones a
        // pixel, and two rows of pixels); otherwise it makes the whole picture
        // first, and the scaling premultiplies one with alpha.
        const bool scaledRows = !h.interlaced && decoded != full && decoded.width() <= full.width()
                                && decoded.height() <= full.height();
        if (scaledRows)
            picture = total({pictureBytes(decoded, 4), product(full.width(), 24)});
        else
            picture = wholeThenScaled(full, 4, alpha ? 4 : 0, 4, decoded);
    } else if (colour || (h.bitDepth == 16 && h.transparent)) {
        // 64-bit pixels, premultiplied for the scaling when they have alpha.
        picture = wholeThenScaled(full, 8, alpha ? 8 : 0, 8, decoded);
    } else if (h.bitDepth == 16) {
        // 16-bit grey, in 32 bits for the scaling.
        picture = wholeThenScaled(full, 2, 4, 4, decoded);
    } else {
        // Grey of up to 8 bits or a palette: a byte a pixel (an eighth for
        // one bit), in 32 bits for the scaling.
        picture = wholeThenScaled(full, 1, 4, 4, decoded);
    }
    // The reader's two rows in the file's own form, the one read and the one
    // before it; it inflates and unfilters every row, which the filter
    // inflates too.
    const qint64 fileRow = product(full.width(), h.bitDepth * pngChannels(h.colourType)) / 8 + 2;
    const qint64 held = total({picture, product(fileRow, 2)});
    const qint64 rows = product(product(fileRow, full.height()), kRowByteWork + kFilterInflateWork);
    return {held, total({pixels(full), held, rows})};
}

} // namespace

PngChunkFilter::PngChunkFilter()
{
    gather(int(sizeof kPngSignature) - 1);
}

PngChunkFilter::~PngChunkFilter() = default;

void PngChunkFilter::InflaterEnd::operator()(z_stream_s* stream) const
{
    inflateEnd(stream);
    delete stream;
}

PictureDemand PngChunkFilter::demand() const
{
    const Header header = m_header;
    return {header.size, [header](const QSize& decoded) { return pngCost(header, decoded); }};
}

void PngChunkFilter::gathered(const QByteArray& piece, QByteArray& kept)
{
    switch (m_step) {
    case Step::Signature:
        if (std::memcmp(piece.constData(), kPngSignature, piece.size()) != 0) {
            end();
            return;
        }
        kept += piece;
        nextChunk();
        return;
    case Step::ChunkHeader:
        chunkHeader(piece, kept);
        return;
    case Step::ImageHeader: {
        const auto* bytes = reinterpret_cast<const uchar*>(piece.constData());
        const quint32 width = qFromBigEndian<quint32>(bytes);
        const quint32 height = qFromBigEndian<quint32>(bytes + 4);
        if (width <= kLongestChunk && height <= kLongestChunk)
            m_header.size = QSize(int(width), int(height));
        m_header.bitDepth = bytes[8];
        m_header.colourType = bytes[9];
        m_header.interlaced = bytes[12] != 0;
        m_inflatedAllowed = PictureArithmetic::total({pngInflatedRows(m_header), 1,
                                                      pngRowBytes(m_header.size.width(), m_header),
                                                      kPngSpareInflated});
        startInflating();
        m_headerRead = true;
        kept += m_imageHeaderStart + piece;
        nextChunk();
        return;
    }
    case Step::Chunk:
        break;
    }
}

void PngChunkFilter::chunkHeader(const QByteArray& piece, QByteArray& kept)
{
    const quint32 length = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(piece.constData()));
    const QByteArray type = piece.mid(4);
    if (length > kLongestChunk) {
        end();
        return;
    }
    const qint64 rest = qint64(length) + kCheckSumBytes;
    if (!m_headerRead) {
        // The header chunk comes first, or the file is none the reader takes.
        if (type != "IHDR" || length != kImageHeaderBytes) {
            end();
            return;
        }
        m_imageHeaderStart = piece;
        m_step = Step::ImageHeader;
        gather(int(rest));
        return;
    }
    m_step = Step::Chunk;
    if (type == "IDAT") {
        m_pixelsCame = true;
        m_pixelDataLeft = length;
        kept += piece;
        pass(rest, true); // inflated as it passes
        return;
    }
    if (type == "IEND") {
        m_lastChunk = true;
    } else if (!isSmallPixelChunk(type) || m_smallKept + kChunkHeaderBytes + rest > kPngSmallChunks) {
        drop(rest);
        return;
    } else {
        m_smallKept += kChunkHeaderBytes + rest;
        if (type == "tRNS" && !m_pixelsCame)
            m_header.transparent = true;
    }
    kept += piece;
    pass(rest);
}

qint64 PngChunkFilter::looked(const char* bytes, qint64 length, bool&)
{
    // The pixel data, then its check sum.
    const qint64 data = qMin(length, m_pixelDataLeft);
    m_pixelDataLeft -= data;
    inflatePixels(bytes, data);
    return ended() ? 0 : length;
}

void PngChunkFilter::startInflating()
{
    auto stream = std::make_unique<z_stream_s>();
    if (inflateInit(stream.get()) != Z_OK)
        throw std::bad_alloc(); // no stream made: none to end
    m_inflater.reset(stream.release());
    // Only the bytes are counted: the check sum at the stream's end is the
    // reader's to check.
    inflateValidate(m_inflater.get(), 0);
    m_scratch.resize(32 * 1024);
}

void PngChunkFilter::inflatePixels(const char* bytes, qint64 length)
{
    if (m_inflateEnded || length <= 0)
        return;
    z_stream_s* const stream = m_inflater.get();
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream->avail_in = uInt(length); // a block of the file at most
    do {
        stream->next_out = reinterpret_cast<Bytef*>(m_scratch.data());
        stream->avail_out = uInt(m_scratch.size());
        const int result = inflate(stream, Z_NO_FLUSH);
        m_inflated += m_scratch.size() - qint64(stream->avail_out);
        if (m_inflated > m_inflatedAllowed) {
            qCDebug(lcPictures) << "a PNG's pixel data goes on past its rows, beyond" << m_inflatedAllowed << "bytes";
            stopInflating();
            refuse();
            return;
        }
        if (result == Z_BUF_ERROR)
            return; // all that came is inflated
        if (result == Z_MEM_ERROR) {
            stopInflating(); // its window: counted no further, so read no further
            failForMemory();
            return;
        }
        if (result != Z_OK) {
            stopInflating(); // its end, or broken
            return;
        }
    } while (stream->avail_in > 0 || stream->avail_out == 0);
}

void PngChunkFilter::stopInflating()
{
    m_inflateEnded = true;
    m_inflater.reset();
    m_scratch = QByteArray();
}

void PngChunkFilter::runEnded(QByteArray&)
{
    if (m_lastChunk)
        end();
    else
        nextChunk();
}

void PngChunkFilter::nextChunk()
{
    m_step = Step::ChunkHeader;
    gather(kChunkHeaderBytes);
}
