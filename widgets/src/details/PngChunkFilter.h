#pragma once

#include "details/PictureFilter.h"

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
// The header has passed with the first chunk of pixel data: all that comes
// before it tells how the reader will decode them.
class PngChunkFilter : public PictureFilter
{
public:
    PngChunkFilter();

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
    void runEnded(QByteArray& kept) override;

private:
    enum class Step { Signature, ChunkHeader, ImageHeader, Chunk };

    void chunkHeader(const QByteArray& piece, QByteArray& kept);
    void nextChunk();

    Step m_step = Step::Signature;
    Header m_header;
    QByteArray m_imageHeaderStart; // the header chunk's length and type
    bool m_headerRead = false;
    bool m_pixelsCame = false;
    bool m_lastChunk = false;
    qint64 m_smallKept = 0;
};

// The small chunks kept, their lengths, types and check sums included: a
// palette with its transparency, gamma, primaries and sRGB take about 1,100.
constexpr qint64 kPngSmallChunks = 4096;
