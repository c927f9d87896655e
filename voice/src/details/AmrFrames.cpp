/*
 * Parses AMR-NB frames from caller-owned bytes: the constructor accepts them only after the magic
 * line and a whole first frame, fixing frame size and header byte; countFrames strides by that
 * size without moving anything, while next advances the read position, skipping to each repeat of
 * the header byte.
 */
#include "details/AmrFrames.h"

#include "details/AmrFormat.h"

#include <cstring>

AmrFrames::AmrFrames(const unsigned char* data, qint64 size) : m_data(data), m_size(data ? size : 0)
{
    // Null data has size 0, so it fails here too.
    if (m_size <= AmrFormat::MagicSize || std::memcmp(m_data, AmrFormat::Magic, AmrFormat::MagicSize) != 0)
        return;
    const unsigned char header = m_data[AmrFormat::MagicSize];
    const int frameSize = AmrFormat::frameSize(header);
    if (frameSize == 0 || m_size - AmrFormat::MagicSize < frameSize)
        return;
    m_headerByte = header;
    m_frameSize = frameSize;
    m_position = AmrFormat::MagicSize;
}

qint64 AmrFrames::countFrames() const
{
    if (!valid())
        return 0;
    qint64 count = 0;
    for (qint64 offset = AmrFormat::MagicSize; offset < m_size; offset += m_frameSize) {
        if (m_data[offset] == m_headerByte)
            ++count;
    }
    return count;
}

bool AmrFrames::next(unsigned char* frame)
{
    if (!valid())
        return false;
    while (m_position < m_size && m_data[m_position] != m_headerByte)
        ++m_position;
    if (m_size - m_position < m_frameSize)
        return false;
    std::memcpy(frame, m_data + m_position, size_t(m_frameSize));
    m_position += m_frameSize;
    return true;
}
