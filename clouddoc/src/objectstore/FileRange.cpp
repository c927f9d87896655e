/*
 * Opens a local file read-only and binary through the runtime, in the caller's pool, and reads one
 * byte range at a time by seeking to its start and reading exactly its length.
 */
#include "objectstore/FileRange.h"

#include <QFile>

#include <apr_file_io.h>

FileRange::FileRange(const QString& path, apr_pool_t* pool)
{
    const QByteArray name = QFile::encodeName(path);
    if (apr_file_open(&m_file, name.constData(), APR_FOPEN_READ | APR_FOPEN_BINARY, APR_OS_DEFAULT, pool)
        != APR_SUCCESS)
        m_file = nullptr;
}

FileRange::~FileRange()
{
    if (m_file)
        apr_file_close(m_file);
}

bool FileRange::read(std::int64_t begin, std::int64_t end, QByteArray& buffer)
{
    if (!m_file || begin < 0 || end < begin)
        return false;
    apr_off_t offset = static_cast<apr_off_t>(begin);
    // Both the status and the resulting offset are checked, so the read starts exactly at begin.
    if (apr_file_seek(m_file, APR_SET, &offset) != APR_SUCCESS || offset != begin)
        return false;
    buffer.resize(static_cast<int>(end - begin));
    apr_size_t length = static_cast<apr_size_t>(buffer.size());
    apr_size_t read = 0;
    // An empty range reads nothing and succeeds: begin = end = 100 leaves an empty buffer and
    // returns true.
    if (length == 0)
        return true;
    // The read must fill the whole length; a file shorter than end returns false.
    return apr_file_read_full(m_file, buffer.data(), length, &read) == APR_SUCCESS && read == length;
}
