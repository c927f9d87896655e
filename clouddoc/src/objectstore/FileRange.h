#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct apr_file_t;
struct apr_pool_t;

// A local file opened for reading byte ranges (one part of an upload at a
// time); the file is never read whole.
class FileRange
{
public:
    FileRange(const QString& path, apr_pool_t* pool);
    ~FileRange();

    FileRange(const FileRange&) = delete;
    FileRange& operator=(const FileRange&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Reads [begin, end) into buffer (resized to fit); false when the file
    // ends early or cannot be read.
    bool read(std::int64_t begin, std::int64_t end, QByteArray& buffer);

private:
    apr_file_t* m_file = nullptr;
};
