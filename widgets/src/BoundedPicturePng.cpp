#include "details/PngChunkFilter.h"

#include "details/PictureReduction.h"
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
// The work of a byte of the rows, in eighths of a unit (kEighths). Every
// byte of every row costs at least kRowByteFloor, which the header tells:
// inflated by the filter where deflate's repeats make it, copied by the
// reader, unfiltered by None, Sub, Up or Average, which cost about the same
// (a row of Average about 1 ns a byte more than one of None), and made into
// pixels. A row not interlaced costs beyond that as it comes out of the
// filter: deflate's codes for it, kInflatedCode each (about 4.5 ns; one for
// each byte made at most, eight for each byte taken at most), and, of
// Paeth's filter, kDearRowByte a byte more (about 4.4 ns, which undoing
// its predictor takes beyond the others'). So a flat picture (a page,
// a screenshot, a drawing: rows deflate makes by repeats) costs the floor,
// and one whose every row is of Paeth's filter and packs badly, the
// slowest, kWorstRowByte (about 12.5 ns a byte of RGB). An interlaced
// picture's rows come in seven passes: each is counted at kWorstRowByte
// with the header.
constexpr qint64 kEighths = 8;
constexpr qint64 kRowByteFloor = 4;
constexpr qint64 kInflatedCode = 6;
constexpr qint64 kDearRowByte = 6;
constexpr qint64 kWorstRowByte = kRowByteFloor + kInflatedCode + kDearRowByte;
// The filter byte of a row of Paeth's filter.
constexpr char kPaethRow = 4;
// The most codes a byte of deflate's stream holds: a code takes a bit at
// least.
constexpr qint64 kCodesPerByteTaken = 8;
// The work of walking a chunk, whatever it holds: its header, its check sum
// and the steps between, and what the reader does with one of pixel data
// (about 45 ns for an empty one).
constexpr qint64 kChunkWork = 8;
// The work of a block of the pixel data's deflate stream beside its bytes,
// whatever the block holds: the most its header may cost. A block of codes
// of its own brings at the most 286 of literals and lengths, 30 of
// distances and 19 of code lengths, each length coded on its own, and
// inflating builds their tables, of at the most 852, 592 and 128 entries:
// such a block of 113 bytes, 6 of the rows among them, takes 4 to 5.5 us
// here with the reader's handling of it. Its bytes count a unit each
// besides, inflated to nothing (a byte may hold eight code lengths, but a
// block holds 316 at the most). Deflate's encoders write blocks of
// thousands of bytes, so this costs them little; a block of stored bytes or
// of deflate's fixed codes costs less, but is counted as one of codes of
// its own.
constexpr qint64 kDeflateBlockWork = 900;
// The work of each row its reader reads, whatever its width: a call into
// its inflater, its filter's, and its handling of the row (a picture a
// pixel wide takes about 65 ns a row, half of which its bytes and pixel are
// counted for). It reads each row of each pass of an interlaced picture,
// and goes through each of the picture's rows in each pass besides.
constexpr qint64 kReaderRowWork = 10;
// The work of an interlaced picture beyond its rows, in eighths: its reader
// widens the row of each pass but the last to the picture's width (1.375 of
// the picture's rows for each of them), then puts each pass's pixels into
// the picture it makes whole, pixel by pixel (bit by bit below 8 bits): so
// each pixel costs kInterlacedPixel, and each byte of that picture
// kInterlacedByte. Read whole either way, an interlaced picture took its
// reader 2.4 ns a pixel more than the same rows not interlaced in black and
// white, 3 to 3.5 ns in grey or a palette of 2 to 8 bits, 3.9 ns in 16-bit
// grey, 4.4 ns in grey with alpha, 4 to 6 ns in RGB or RGBA and 5.4 ns in
// 16-bit RGB. Where the reader makes the picture whole only to put the
// passes together (colour of up to 8 bits shown smaller, which it scales
// row by row when not interlaced), that picture's bytes count a unit each
// (filled and walked again to scale it), which is more than the passes,
// the whole picture and its scaling took together: 7 to 10 ns a pixel more
// than the same rows not interlaced, in RGB and RGBA.
constexpr qint64 kInterlacedPixel = 4;
constexpr qint64 kInterlacedByte = 2;
// What zlib's inflate() sets in data_type once it has come to the end of a
// block (or of the stream's header), asked to stop there (Z_BLOCK).
constexpr int kInflatedToBlockEnd = 128;
// The most a chunk of pixel data given to the reader holds: a stored block.
constexpr int kStoredBlockBytes = 65535;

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

// Each pass of h's rows, the one pass of all of them when not interlaced,
// as visit(rows, rowBytes): how many rows it holds and the bytes of each
// without its filter byte (a pass of no pixels has no rows).
template <typename Visit>
void forEachPass(const PngChunkFilter::Header& h, Visit visit)
{
    const qint64 width = h.size.width();
    const qint64 height = h.size.height();
    if (!h.interlaced) {
        visit(height, pngRowBytes(width, h));
        return;
    }
    // Where each pass starts and how far it steps, across and down.
    const int x0[] = {0, 4, 0, 2, 0, 1, 0};
    const int y0[] = {0, 0, 4, 0, 2, 0, 1};
    const int dx[] = {8, 8, 4, 4, 2, 2, 1};
    const int dy[] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < 7; ++pass) {
        const qint64 across = width > x0[pass] ? (width - x0[pass] + dx[pass] - 1) / dx[pass] : 0;
        const qint64 down = height > y0[pass] ? (height - y0[pass] + dy[pass] - 1) / dy[pass] : 0;
        if (across > 0)
            visit(down, pngRowBytes(across, h));
    }
}

// What h's pixel data inflates to: each row after its filter byte, of each
// of the seven passes when interlaced.
qint64 pngInflatedRows(const PngChunkFilter::Header& h)
{
    using namespace PictureArithmetic;
    qint64 inflated = 0;
    forEachPass(h, [&inflated](qint64 rows, qint64 rowBytes) {
        inflated = total({inflated, product(rows, total({rowBytes, 1}))});
    });
    return inflated;
}

// The rows Qt's PNG reader reads of h: each row of each pass, and, when
// interlaced, its calls for each of the picture's rows in each pass, which
// cost about a row more.
qint64 pngReaderRows(const PngChunkFilter::Header& h)
{
    using namespace PictureArithmetic;
    qint64 read = h.interlaced ? qMax(h.size.height(), 0) : 0;
    forEachPass(h, [&read](qint64 rows, qint64) { read = total({read, rows}); });
    return read;
}

// What Qt's PNG reader holds of a grey or palette picture of h, made whole:
// a byte a pixel, or of one bit a bit a pixel (Format_Mono), each row
// 32-bit aligned.
qint64 wholeGreyOrPaletteBytes(const PngChunkFilter::Header& h)
{
    using namespace PictureArithmetic;
    if (h.bitDepth != 1)
        return pictureBytes(h.size, 1);
    const qint64 rowBytes = (qint64(qMax(h.size.width(), 0)) + 31) / 32 * 4;
    return product(rowBytes, qMax(h.size.height(), 0));
}

// The bytes of the whole picture Qt's PNG reader makes of h where it makes
// it whole: 32-bit pixels of colour, 64-bit ones of 16-bit colour (and of
// 16-bit grey with a transparent colour), 16-bit grey, or grey or a palette
// of up to 8 bits as wholeGreyOrPaletteBytes().
qint64 pngWholeBytes(const PngChunkFilter::Header& h)
{
    using namespace PictureArithmetic;
    const bool colour = h.colourType == 2 || h.colourType == 4 || h.colourType == 6;
    if (colour && h.bitDepth <= 8)
        return pictureBytes(h.size, 4);
    if (colour || (h.bitDepth == 16 && h.transparent))
        return pictureBytes(h.size, 8);
    if (h.bitDepth == 16)
        return pictureBytes(h.size, 2);
    return wholeGreyOrPaletteBytes(h);
}

// What Qt's PNG reader holds to make a picture of decoded from one of h.
PictureCost pngCost(const PngChunkFilter::Header& h, const QSize& decoded)
{
    using namespace PictureArithmetic;
    const QSize full = h.size;
    const bool colour = h.colourType == 2 || h.colourType == 4 || h.colourType == 6;
    const bool alpha = h.colourType == 4 || h.colourType == 6 || h.transparent;
    qint64 picture = 0;
    qint64 averaging = 0;
    // Colour of up to 8 bits shown smaller: not interlaced, its reader scales
    // it row by row; interlaced, it makes it whole only for its passes.
    const bool rowsScalable = colour && h.bitDepth <= 8 && decoded != full && decoded.width() <= full.width()
                              && decoded.height() <= full.height();
    if (colour && h.bitDepth <= 8) {
        // 32-bit pixels. Not interlaced and smaller, the reader scales them
        // while it reads, a row at a time (a row of sums, four 32-bit ones a
        // pixel, and two rows of pixels); otherwise it makes the whole picture
        // first, and the scaling premultiplies one with alpha.
        if (rowsScalable && !h.interlaced)
            picture = total({pictureBytes(decoded, 4), product(full.width(), 24)});
        else
            picture = wholeThenScaled(full, 4, alpha ? 4 : 0, 4, decoded);
    } else if (colour || (h.bitDepth == 16 && h.transparent)) {
        // 64-bit pixels, premultiplied for the scaling when they have alpha.
        picture = wholeThenScaled(full, 8, alpha ? 8 : 0, 8, decoded);
    } else if (h.bitDepth == 16) {
        // 16-bit grey, in 32 bits for the scaling.
        picture = wholeThenScaled(full, 2, 4, 4, decoded);
    } else if (decoded == full) {
        // Grey of up to 8 bits or a palette.
        picture = wholeGreyOrPaletteBytes(h);
    } else {
        // The same, averaged down to 32-bit pixels (PictureReduction.h): of
        // greys alone where the picture is grey without a transparent
        // colour, else of any colours (a palette's are not looked into).
        picture = total({wholeGreyOrPaletteBytes(h), reductionBytes(decoded)});
        const AveragedPixels pixels = h.bitDepth == 1 ? AveragedPixels::Bits
                                      : h.colourType == 0 && !h.transparent ? AveragedPixels::Greys
                                                                            : AveragedPixels::Colours;
        averaging = reductionWork(full, decoded, pixels);
    }
    // The reader's two rows in the file's own form, the one read and the one
    // before it; every row is inflated, copied and unfiltered, at its floor
    // (what its filter and codes cost beyond is counted as it comes), or
    // interlaced at the most it may cost; each row read costs its reader
    // kReaderRowWork besides, and an interlaced picture what its passes are
    // put together in, unless it is made whole only for them.
    const qint64 fileRow = product(full.width(), h.bitDepth * pngChannels(h.colourType)) / 8 + 2;
    const qint64 held = total({picture, product(fileRow, 2)});
    const qint64 rowByte = h.interlaced ? kWorstRowByte : kRowByteFloor;
    const qint64 rows = product(product(fileRow, full.height()), rowByte) / kEighths;
    const qint64 readerRows = product(pngReaderRows(h), kReaderRowWork);
    const qint64 deinterlaced =
        h.interlaced && !rowsScalable
            ? total({product(pixels(full), kInterlacedPixel), product(pngWholeBytes(h), kInterlacedByte)}) / kEighths
            : 0;
    return {held, total({pixels(full), held, rows, readerRows, deinterlaced, averaging})};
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
        if (!m_header.interlaced && m_header.size.height() > 0) {
            m_rowBytes = pngRowBytes(m_header.size.width(), m_header);
            m_pricedRows = PictureArithmetic::product(m_header.size.height(), m_rowBytes + 1);
        }
        startInflating();
        m_headerRead = true;
        kept += m_imageHeaderStart + piece;
        nextChunk();
        return;
    }
    case Step::PixelCheckSum:
        // A wrong one ends the file: the reader stops at it.
        if (qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(piece.constData())) != m_pixelCheckSum)
            end();
        else
            nextChunk();
        return;
    case Step::Chunk:
    case Step::PixelData:
        break;
    }
}

void PngChunkFilter::chunkHeader(const QByteArray& piece, QByteArray& kept)
{
    if (!work(kChunkWork))
        return;
    const quint32 length = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(piece.constData()));
    const char* const type = piece.constData() + 4;
    const auto isType = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
    if (length > kLongestChunk) {
        end();
        return;
    }
    const qint64 rest = qint64(length) + kCheckSumBytes;
    if (!m_headerRead) {
        // The header chunk comes first, or the file is none the reader takes.
        if (!isType("IHDR") || length != kImageHeaderBytes) {
            end();
            return;
        }
        m_imageHeaderStart = piece;
        m_step = Step::ImageHeader;
        gather(int(rest));
        return;
    }
    if (isType("IDAT")) {
        m_pixelsCame = true;
        m_pixelCheckSum = quint32(crc32(0, reinterpret_cast<const Bytef*>(type), 4));
        m_step = Step::PixelData;
        drop(length, true); // inflated as it passes, and given as it comes out
        return;
    }
    // What was inflated reaches the reader before any other chunk.
    if (m_pixelsCame && m_storedFill > 0)
        giveStored(false);
    m_step = Step::Chunk;
    if (isType("IEND")) {
        m_lastChunk = true;
    } else if (!isSmallPixelChunk(QByteArray::fromRawData(type, 4))
               || m_smallKept + kChunkHeaderBytes + rest > kPngSmallChunks) {
        if (work(rest / kPictureDroppedBytesPerUnit))
            drop(rest);
        return;
    } else {
        m_smallKept += kChunkHeaderBytes + rest;
        if (isType("tRNS") && !m_pixelsCame)
            m_header.transparent = true;
    }
    kept += piece;
    pass(rest);
}

qint64 PngChunkFilter::looked(const char* bytes, qint64 length, bool&)
{
    // After the stream's end, what is left of the pixel data is walked over:
    // the rest of the bytes the stream ended in, and all that come after.
    qint64 taken = m_inflateEnded ? 0 : inflatePixels(bytes, length);
    if (m_inflateEnded && !ended() && taken < length) {
        if (!countIdleBytes(length - taken))
            return 0;
        taken = length;
    }
    m_pixelCheckSum = quint32(crc32(m_pixelCheckSum, reinterpret_cast<const Bytef*>(bytes), uInt(taken)));
    return ended() ? 0 : taken;
}

void PngChunkFilter::resumed()
{
    // What the inflater keeps of the bytes it took comes out first.
    if (!m_inflateEnded)
        inflatePixels(nullptr, 0);
}

void PngChunkFilter::startInflating()
{
    auto stream = std::make_unique<z_stream_s>();
    if (inflateInit(stream.get()) != Z_OK)
        throw std::bad_alloc(); // no stream made: none to end
    m_inflater.reset(stream.release());
    m_stored.resize(kStoredBlockBytes);
}

qint64 PngChunkFilter::inflatePixels(const char* bytes, qint64 length)
{
    z_stream_s* const stream = m_inflater.get();
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream->avail_in = uInt(length); // a block of the file at most
    qint64 taken = 0;
    qint64 madeOf = 0;
    for (;;) {
        stream->next_out = reinterpret_cast<Bytef*>(m_stored.data() + m_storedFill);
        stream->avail_out = uInt(kStoredBlockBytes - m_storedFill);
        const qint64 takenBefore = length - qint64(stream->avail_in);
        // Up to the end of the block under way at most, so that each block
        // is counted.
        const int result = inflate(stream, Z_BLOCK);
        const int produced = kStoredBlockBytes - m_storedFill - int(stream->avail_out);
        taken = length - qint64(stream->avail_in); // before the stream may go
        madeOf += produced;
        const bool priced = countRows(m_stored.constData() + m_storedFill, produced, taken - takenBefore);
        m_storedFill += produced;
        m_inflated += produced;
        if (!priced) {
            stopInflating(); // refused: read no further
            break;
        }
        if (m_inflated > m_inflatedAllowed) {
            qCDebug(lcPictures) << "a PNG's pixel data goes on past its rows, beyond" << m_inflatedAllowed << "bytes";
            stopInflating();
            refuse();
            break;
        }
        const bool blockEnded = (stream->data_type & kInflatedToBlockEnd) != 0 && (taken > takenBefore || produced > 0);
        if (blockEnded && !work(kDeflateBlockWork)) {
            stopInflating(); // refused: read no further
            break;
        }
        if (result == Z_STREAM_END) {
            giveStored(true);
            stopInflating();
            break;
        }
        if (result == Z_MEM_ERROR) {
            stopInflating(); // its window: counted no further, so read no further
            failForMemory();
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            // Broken, or its check is wrong: the reader stops where it breaks.
            giveStored(false);
            stopInflating();
            end();
            break;
        }
        if (m_storedFill == kStoredBlockBytes) {
            giveStored(false);
            holdOn();
            break;
        }
        if (stream->avail_in == 0 || result == Z_BUF_ERROR)
            break; // all that came is inflated
    }
    if (!ended())
        countIdleBytes(qMax<qint64>(0, taken - madeOf));
    return taken;
}

bool PngChunkFilter::countRows(const char* made, int count, qint64 taken)
{
    using namespace PictureArithmetic;
    if (m_pricedRows == 0 || count == 0)
        return true;
    const qint64 codes = qMin<qint64>(count, product(taken, kCodesPerByteTaken));
    qint64 eighths = product(codes, kInflatedCode);
    // The rows whose filter byte came out now, up to the last row.
    const qint64 rowLength = m_rowBytes + 1;
    const qint64 end = qMin(m_inflated + count, m_pricedRows);
    for (qint64 row = (m_inflated + rowLength - 1) / rowLength * rowLength; row < end; row += rowLength) {
        if (made[row - m_inflated] == kPaethRow)
            eighths = total({eighths, product(m_rowBytes, kDearRowByte)});
    }
    m_eighthsLeft = total({m_eighthsLeft, eighths});
    const qint64 units = m_eighthsLeft / kEighths;
    m_eighthsLeft -= units * kEighths;
    return work(units);
}

bool PngChunkFilter::countIdleBytes(qint64 taken)
{
    // A unit for each byte: what the inflater does with a byte that makes
    // nothing, or the walk past one after the stream's end.
    return work(taken);
}

void PngChunkFilter::giveStored(bool last)
{
    // Its length, type, the stream's header first, a stored block's header
    // (its length and that length's complement), the bytes, then the last
    // block, empty, and the stream's check, and the chunk's check sum.
    QByteArray head;
    if (!m_streamStarted)
        head += QByteArray("\x78\x01", 2);
    m_streamStarted = true;
    const quint16 count = quint16(m_storedFill);
    if (count > 0) {
        const char block[5] = {0, char(count & 0xff), char(count >> 8), char(~count & 0xff), char((~count >> 8) & 0xff)};
        head.append(block, 5);
    }
    QByteArray tail;
    if (last) {
        tail.append("\x01\x00\x00\xff\xff", 5);
        char check[4];
        qToBigEndian(quint32(m_inflater->adler), check);
        tail.append(check, 4);
    }
    const qint64 length = head.size() + (count > 0 ? m_storedFill : 0) + tail.size();
    char chunkStart[8];
    qToBigEndian(quint32(length), chunkStart);
    std::memcpy(chunkStart + 4, "IDAT", 4);
    uLong checkSum = crc32(0, reinterpret_cast<const Bytef*>(chunkStart + 4), 4);
    checkSum = crc32(checkSum, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size()));
    checkSum = crc32(checkSum, reinterpret_cast<const Bytef*>(m_stored.constData()), uInt(m_storedFill));
    checkSum = crc32(checkSum, reinterpret_cast<const Bytef*>(tail.constData()), uInt(tail.size()));
    char chunkEnd[4];
    qToBigEndian(quint32(checkSum), chunkEnd);
    give(chunkStart, 8);
    give(head.constData(), head.size());
    give(m_stored.constData(), m_storedFill);
    give(tail.constData(), tail.size());
    give(chunkEnd, 4);
    m_storedFill = 0;
}

void PngChunkFilter::stopInflating()
{
    m_inflateEnded = true;
    m_inflater.reset();
    m_stored = QByteArray();
    m_storedFill = 0;
}

void PngChunkFilter::runEnded(QByteArray&)
{
    if (m_step == Step::PixelData) {
        m_step = Step::PixelCheckSum;
        gather(kCheckSumBytes);
    } else if (m_lastChunk) {
        end();
    } else {
        nextChunk();
    }
}

void PngChunkFilter::nextChunk()
{
    m_step = Step::ChunkHeader;
    gather(kChunkHeaderBytes);
}
