#pragma once

#include <QIODevice>

#include <functional>

// What a picture's reader reads: the bytes of another device from where it
// stands, until the decode is to end early, where the reader finds the end
// of the file. It ends early when the one who asked for the picture no
// longer wants it (stopped says so; asked before every read, on the reading
// thread), and, for a JPEG, before a scan beyond maxScans: the JPEG reader
// works through each scan over the whole picture, so that a scan of a few
// bytes costs as much as a picture's worth of them.
//
// Threads: one thread at a time, that of the read.
class PictureSource : public QIODevice
{
public:
    // maxScans: 0 for no count (not a JPEG).
    PictureSource(QIODevice* inner, int maxScans, std::function<bool()> stopped);

    bool isSequential() const override;
    bool seek(qint64 pos) override;
    qint64 size() const override;
    qint64 bytesAvailable() const override;

    // The reads ended before a scan beyond maxScans.
    bool hadTooManyScans() const { return m_tooManyScans; }
    // The reads ended because the picture was no longer wanted.
    bool wasStopped() const { return m_stopped; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    // How many of the length bytes at data (the file's from position on) come
    // before a scan beyond the limit; counts the scans found there.
    qint64 beforeScanBeyondLimit(const char* data, qint64 length, qint64 position);

    QIODevice* const m_inner;
    const qint64 m_start; // the inner device's position at the file's start
    const int m_maxScans;
    const std::function<bool()> m_unwanted;
    qint64 m_position = 0; // in the file
    int m_scans = 0;
    qint64 m_countedTo = 0;  // the bytes before it are counted
    bool m_countedFF = false; // the last byte counted is 0xFF
    bool m_tooManyScans = false;
    bool m_stopped = false;
};
