#pragma once

#include "details/PictureFilter.h"

#include <QVector>

// A JPEG on its way to Qt's reader: its segments as they come, but for the
// comments and the application segments APP1 to APP15 but APP14, which are
// dropped unread (the reader holds comments, Exif and ICC profiles whole and
// the rest tells nothing of the pixels shown), and APP0 (JFIF) and APP14
// (Adobe), which are cut to their first 16 bytes, all that tells how the
// colours are coded. The coded data of each scan passes as it is, but for
// the fill bytes a writer may put before a marker (a restart, a stuffed
// byte, the end of the scan), which are dropped wherever they stand, a run
// of them at a time. Nothing after the end of the picture passes.
//
// The reader works through each scan over all the blocks of its components,
// whatever the scan holds: a scan of a few bytes may cost as much as a
// picture's worth of them, and a progressive or arithmetic picture's coded
// byte as much as several of a sequential one's. So the work of each scan
// is counted as it comes, against the work allowed (allowWork()): the tables
// the reader makes ready for it, its blocks, at what its header says the
// reader does for each (its components, its band of coefficients, whether
// it refines them; with arithmetic codes, what a photo's blocks cost, and
// at their worst what the dearest blocks would, whatever the bytes, counted
// with the rest of the file within twice the budget), and its coded bytes;
// and so is each marker outside the coded data and each segment there, by
// its length, and each restart or stuffed byte within it, which the reader
// takes one by one however many there are (and a walk before the decode
// takes again), and every other byte walked: fill bytes, segments dropped or
// given to the reader, bytes between segments. Nothing passes from where the
// work goes beyond on, and the file is refused. A picture whose reader keeps
// its coefficients works through all its scans before it makes a row, so it
// is worth walking whole first (worthWalkingFirst()): refused before its
// decode rather than after most of it.
//
// The header has passed with the first scan's: the frame and that scan tell
// how the reader will decode the picture.
class JpegSegmentFilter : public PictureFilter
{
public:
    JpegSegmentFilter();

    bool headerPassed() const override { return m_scans > 0; }
    PictureDemand demand() const override;
    // A picture whose reader keeps its coefficients works through every scan
    // before it makes a row.
    bool worthWalkingFirst() const override;

    // What the frame header and the first scan's header say.
    struct Frame
    {
        QSize size;
        int marker = 0; // the frame's: 0xC0 baseline, 0xC2 progressive, ...
        struct Component
        {
            int id = 0;
            // Its sampling, across and down (1 to 4).
            int across = 1;
            int down = 1;
        };
        QVector<Component> components;
        int firstScanComponents = 0;
    };

    // The work of each block of a scan's components, and of each byte of its
    // coded data, as its header tells, and at its worst (PictureFilter::work):
    // the same, but with arithmetic codes, where a block's worst is its
    // dearest whatever the bytes, and the bytes' is in the blocks'.
    struct ScanWork
    {
        qint64 perBlock = 0;
        qint64 perByte = 0;
        qint64 perBlockAtWorst = 0;
        qint64 perByteAtWorst = 0;
    };

protected:
    void gathered(const QByteArray& piece, QByteArray& kept) override;
    qint64 looked(const char* bytes, qint64 length, bool& runEnds) override;
    void runEnded(QByteArray& kept) override;

private:
    enum class Step {
        Start,      // the start of the picture
        Seek,       // bytes up to the next 0xFF, dropped
        MarkerPair, // 0xFF and the code after it
        Fill,       // fill bytes, outside coded data, dropped
        Code,       // the code after fill bytes, outside coded data
        Length,     // a segment's length
        FrameHeader,
        ScanHeader,
        AppStart,   // the first bytes of APP0 or APP14
        Segment,    // the rest of a segment, kept or dropped
        Coded,      // a scan's coded data, up to a 0xFF
        CodedPair,  // 0xFF in coded data and the byte after it
        CodedFill,  // fill bytes in coded data, dropped
        CodedCode,  // the code after fill bytes in coded data
    };

    void seek();
    void code(uchar value, QByteArray& kept);
    void codedCode(uchar value, QByteArray& kept);
    void marker(uchar value, QByteArray& kept);
    void segment(int length, QByteArray& kept);
    // Keeps the frame piece tells of; false where it has more components
    // than the reader takes.
    bool frameHeader(const QByteArray& piece);
    void scanHeader(const QByteArray& piece, QByteArray& kept);
    void codedData();

    Step m_step = Step::Start;
    uchar m_marker = 0;
    int m_appRest = 0;
    int m_scans = 0;
    Frame m_frame;
    ScanWork m_scanWork; // the current scan's
};
