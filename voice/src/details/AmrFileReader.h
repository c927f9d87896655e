#pragma once

#include "details/AmrDecode.h"

#include <QFile>
#include <QString>

// Converts one AMR-NB file into a WAV file: the input is read through a
// read-only mapping of the whole file and decoded (AmrDecode) straight into
// the output, chunk by chunk. One reader per conversion.
class AmrFileReader
{
public:
    AmrFileReader() = default;
    ~AmrFileReader();

    AmrFileReader(const AmrFileReader&) = delete;
    AmrFileReader& operator=(const AmrFileReader&) = delete;

    // The number of frames written to wavPath; 0 on failure, with no output left.
    int convert(const QString& amrPath, const QString& wavPath, const AmrDecode::Options& options);

private:
    bool open(const QString& path);
    void release();

    QFile m_file;
    const unsigned char* m_mapped = nullptr;
    qint64 m_size = 0;
};
