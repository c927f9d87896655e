#pragma once

#include "details/PictureFilter.h"

#include <QPair>
#include <QVector>

// A JPEG on its way to Qt's reader: its segments as they come, but for the
// comments and the application segments APP1 to APP15 but APP14, which are
// dropped unread (the reader holds comments, Exif and ICC profiles whole and
// the rest tells nothing of the pixels shown), and APP0 (JFIF) and APP14
// (Adobe), which are cut to their first 16 bytes, all that tells how the
// colours are coded. The coded data of each scan passes as it is, but for
// the fill bytes a writer may put before a marker (a restart, a stuffed
// byte, the end of the scan), which are dropped wherever they stand. Nothing
// after the end of the picture passes, nor from a scan beyond maxScans on:
// the reader works through each scan over the whole picture, so that a scan
// of a few bytes costs as much as a picture's worth of them.
//
// The header has passed with the first scan's: the frame and that scan tell
// how the reader will decode the picture.
class JpegSegmentFilter : public PictureFilter
{
public:
    explicit JpegSegmentFilter(int maxScans);

    bool headerPassed() const override { return m_scans > 0; }
    PictureDemand demand() const override;
    // The file went on to a scan beyond maxScans.
    bool refusedWhileReading() const override { return m_tooManyScans; }

    // What the frame header and the first scan's header say.
    struct Frame
    {
        QSize size;
        int marker = 0; // the frame's: 0xC0 baseline, 0xC2 progressive, ...
        // Each component's sampling, across and down (1 to 4).
        QVector<QPair<int, int>> sampling;
        int firstScanComponents = 0;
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
        Code,       // the code after fill bytes, outside coded data
        Length,     // a segment's length
        FrameHeader,
        ScanHeader,
        AppStart,   // the first bytes of APP0 or APP14
        Segment,    // the rest of a segment, kept or dropped
        Coded,      // a scan's coded data, up to a 0xFF
        CodedPair,  // 0xFF in coded data and the byte after it
        CodedCode,  // the code after fill bytes in coded data
    };

    void seek();
    void code(uchar value, QByteArray& kept);
    void codedCode(uchar value, QByteArray& kept);
    void marker(uchar value, QByteArray& kept);
    void segment(int length, QByteArray& kept);
    void frameHeader(const QByteArray& piece);
    void codedData();

    const int m_maxScans;
    Step m_step = Step::Start;
    uchar m_marker = 0;
    int m_appRest = 0;
    int m_scans = 0;
    bool m_tooManyScans = false;
    Frame m_frame;
};
