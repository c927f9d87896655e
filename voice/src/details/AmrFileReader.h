#pragma once

#include <QFile>
#include <QString>

// Reads one AMR-NB file through a read-only mapping of the whole file and
// decodes the frames whose header byte equals the first frame's. One reader
// per conversion.
class AmrFileReader
{
public:
    AmrFileReader() = default;
    ~AmrFileReader();

    AmrFileReader(const AmrFileReader&) = delete;
    AmrFileReader& operator=(const AmrFileReader&) = delete;

    // The number of frames written to wavPath; 0 on failure, with no output left.
    int convert(const QString& amrPath, const QString& wavPath);

    // The largest frame, header byte included.
    static constexpr int MaxFrameSize = 32;

private:
    bool open(const QString& path);
    bool checkHeader();
    bool readFirstFrame(unsigned char* frame);
    int countFrames() const;
    bool nextFrame(unsigned char* frame);
    void release();

    QFile m_file;
    const unsigned char* m_mapped = nullptr;
    qint64 m_size = 0;
    const unsigned char* m_position = nullptr;
    int m_frameSize = 0;
    unsigned char m_headerByte = 0;
};
