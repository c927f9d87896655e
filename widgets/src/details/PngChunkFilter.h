#pragma once

#include "details/PictureFilter.h"

#include <memory>

struct z_stream_s;

// A PNG on its way to Qt's reader: the signature, the header, the palette,
// the pixel data and the end chunk pass, and of the small chunks that change
// how the pixels look (transparency, gamma, primaries, sRGB) at most
// kPngSmallChunks bytes in all; every other chunk is dropped unread. Those are
// text, profiles and the like, which the reader holds whole (a few bytes can
// declare gigabytes of them, or compress them a thousandfold) and which change
// nothing of the pixels shown. A chunk that declares more than 2^31 - 1 bytes
// is broken; the reader finds the end of the file there, as it does after the
// end chunk and when the header does not come first.
//
// The pixel data is inflated as it passes, into a scratch buffer that keeps
// nothing, and its bytes counted: the rows of the picture (each after its
// filter byte; of each of the seven passes when interlaced) are all a decode
// needs, and the reader inflates whatever the stream holds after them once
// it has its rows, a thousand bytes of zeros from each byte of the file.
// Once the stream goes on past the rows by more than kPngSpareInflated and a
// row, nothing more passes, and the file is refused. A stream that zlib
// cannot inflate is no longer counted: the reader stops at the same bytes.
// The inflater is made with the header chunk (std::bad_alloc when there is
// no memory for it); one that finds no memory as it inflates fails the
// decode (foundNoMemory()).
//
// The header has passed with the first chunk of pixel data: all that comes
// before it tells how the reader will decode them.
class PngChunkFilter : public PictureFilter
{
public:
    PngChunkFilter();
    ~PngChunkFilter() override;

    bool headerPassed() const override { return m_pixelsCame; }
    PictureDemand demand() const override;

    // What the header chunk says, and whether a transparent colour came
    // before the pixels.
    struct Header
    {
        QSize size;
        int bitDepth = 0;
        int colourType = 0;
        bool interlaced = false;
        bool transparent = false;
    };

protected:
    void gathered(const QByteArray& piece, QByteArray& kept) override;
    qint64 looked(const char* bytes, qint64 length, bool& runEnds) override;
    void runEnded(QByteArray& kept) override;

private:
    struct InflaterEnd
    {
        void operator()(z_stream_s* stream) const;
    };

    enum class Step { Signature, ChunkHeader, ImageHeader, Chunk };

    void chunkHeader(const QByteArray& piece, QByteArray& kept);
    void nextChunk();
    // Makes the inflater and its scratch buffer; throws std::bad_alloc.
    void startInflating();
    // Inflates the next length bytes of pixel data, counting what comes out;
    // refuses the file once that is beyond the rows.
    void inflatePixels(const char* bytes, qint64 length);
    void stopInflating();

    Step m_step = Step::Signature;
    Header m_header;
    QByteArray m_imageHeaderStart; // the header chunk's length and type
    bool m_headerRead = false;
    bool m_pixelsCame = false;
    bool m_lastChunk = false;
    qint64 m_smallKept = 0;
    qint64 m_pixelDataLeft = 0;     // of the pixel data chunk passing, before its check sum
    qint64 m_inflatedAllowed = 0;   // the rows, a row more and kPngSpareInflated
    qint64 m_inflated = 0;
    std::unique_ptr<z_stream_s, InflaterEnd> m_inflater;
    QByteArray m_scratch;
    bool m_inflateEnded = false;    // the stream ended, or broke
};

// The small chunks kept, their lengths, types and check sums included: a
// palette with its transparency, gamma, primaries and sRGB take about 1,100.
constexpr qint64 kPngSmallChunks = 4096;

// What the pixel data may inflate to past the rows and a row more: the few
// bytes an encoder may leave at the end of its stream, which the reader
// passes over.
constexpr qint64 kPngSpareInflated = 4096;
