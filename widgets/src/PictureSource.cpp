#include "details/PictureSource.h"

PictureSource::PictureSource(QIODevice* inner, int maxScans, std::function<bool()> stopped)
    : m_inner(inner)
    , m_start(inner->isSequential() ? 0 : inner->pos())
    , m_maxScans(maxScans)
    , m_unwanted(std::move(stopped))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool PictureSource::isSequential() const
{
    return m_inner->isSequential();
}

bool PictureSource::seek(qint64 pos)
{
    if (!QIODevice::seek(pos) || !m_inner->seek(m_start + pos))
        return false;
    m_position = pos;
    return true;
}

qint64 PictureSource::size() const
{
    return isSequential() ? QIODevice::size() : m_inner->size() - m_start;
}

qint64 PictureSource::bytesAvailable() const
{
    if (m_tooManyScans || m_stopped)
        return 0;
    return isSequential() ? QIODevice::bytesAvailable() + m_inner->bytesAvailable() : QIODevice::bytesAvailable();
}

qint64 PictureSource::readData(char* data, qint64 maxSize)
{
    if (m_tooManyScans)
        return -1;
    if (m_unwanted && m_unwanted()) {
        m_stopped = true;
        return -1;
    }
    const qint64 got = m_inner->read(data, maxSize);
    if (got <= 0)
        return got;
    const qint64 kept = m_maxScans > 0 ? beforeScanBeyondLimit(data, got, m_position) : got;
    if (kept < got)
        m_tooManyScans = true;
    m_position += kept;
    return kept > 0 ? kept : -1;
}

qint64 PictureSource::writeData(const char*, qint64)
{
    return -1;
}

qint64 PictureSource::beforeScanBeyondLimit(const char* data, qint64 length, qint64 position)
{
    // A scan starts with the marker 0xFF 0xDA (after any number of 0xFF
    // that fill). Coded data never holds it, as every 0xFF there is followed
    // by 0 or a restart marker; a segment's content may, and then counts as
    // a scan too, which a picture that is no bomb never comes near to.
    qint64 first = m_countedTo - position;
    if (first < 0) {
        // Bytes skipped: they are never read, so they are never decoded.
        first = 0;
        m_countedFF = false;
    }
    if (first >= length)
        return length;
    bool afterFF = first > 0 ? uchar(data[first - 1]) == 0xff : m_countedFF;
    for (qint64 i = first; i < length; ++i) {
        const auto byte = uchar(data[i]);
        if (afterFF && byte == 0xda && ++m_scans > m_maxScans)
            return i > 0 ? i - 1 : 0; // the file ends before the marker
        afterFF = byte == 0xff;
    }
    m_countedTo = position + length;
    m_countedFF = afterFF;
    return length;
}
