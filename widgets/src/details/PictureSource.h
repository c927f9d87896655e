#pragma once

#include "details/PictureFilter.h"

#include <QIODevice>

#include <functional>
#include <memory>

// What a picture's reader reads: the bytes of another device from where it
// stands, through the picture's filter (PictureFilter.h) when it has one,
// until the filter ends the file or the decode is to end early, where the
// reader finds the end of the file. The decode ends early when the one who
// asked for the picture no longer wants it (stopped says so; asked before
// every read of the other device, on the reading thread).
//
// Through a filter the reader reads a stream, front to back; without one, it
// may seek where the other device can. The file is read a block at a time,
// never held whole, and what the filter gives the reader a piece at a time:
// the rest of a block waits while the filter holds on.
//
// Threads: one thread at a time, that of the read.
class PictureSource : public QIODevice
{
public:
    // filter: none for a format whose every byte the reader may have.
    PictureSource(QIODevice* inner, std::unique_ptr<PictureFilter> filter, std::function<bool()> stopped);

    // Reads through the filter until its header has passed; what the filter
    // kept of it waits for the reader. False when the file ends first, the
    // decode is stopped, or more than kPictureHeaderBytes were kept without
    // it.
    bool readHeader();

    // Walks the whole file from its start through walker, a filter of its
    // own whose kept bytes go nowhere, until walker ends it or the file
    // ends, and leaves the other device where it stood. False when the
    // other device cannot be read again (a stream) or the decode is stopped
    // (asked before each read, as for the reader's).
    bool walkFirst(PictureFilter& walker);

    bool isSequential() const override;
    bool seek(qint64 pos) override;
    qint64 size() const override;
    qint64 bytesAvailable() const override;

    // The reads ended because the picture was no longer wanted.
    bool wasStopped() const { return m_stopped; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    // Reads the next block of the other device through the filter; false at
    // the end of what the reader is given.
    bool readBlock();
    bool unwanted();

    QIODevice* const m_inner;
    const qint64 m_start; // the other device's position at the file's start
    const std::unique_ptr<PictureFilter> m_filter;
    const std::function<bool()> m_unwanted;
    QByteArray m_block;
    int m_blockTaken = 0;   // of m_block, by the filter
    QByteArray m_kept;      // what the filter kept, for the reader
    qint64 m_keptRead = 0;  // of m_kept
    bool m_innerEnded = false;
    bool m_stopped = false;
};

// The most a picture's filter may keep for the reader before its header has
// passed: far more than the palettes, tables and colours that come before
// the header in any picture.
constexpr qint64 kPictureHeaderBytes = 256 * 1024;
