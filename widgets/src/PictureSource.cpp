#include "details/PictureSource.h"

#include <cstring>

namespace {

// The block read from the other device at a time: no more than a reader of
// the device itself would (a file's read fills a buffer of that size), so
// that a file that comes slowly is read no further ahead than it would be.
constexpr int kSourceBlock = 16 * 1024;
// The block a file is read in as it is walked before its reader reads on:
// all of it is read, as fast as it comes.
constexpr int kWalkBlock = 256 * 1024;

} // namespace

PictureSource::PictureSource(QIODevice* inner, std::unique_ptr<PictureFilter> filter, std::function<bool()> stopped)
    : m_inner(inner)
    , m_start(inner->isSequential() ? 0 : inner->pos())
    , m_filter(std::move(filter))
    , m_unwanted(std::move(stopped))
{
    m_kept.reserve(kSourceBlock); // kept between blocks, when emptied
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool PictureSource::readHeader()
{
    if (!m_filter)
        return true;
    while (!m_filter->headerPassed()) {
        if (m_kept.size() > kPictureHeaderBytes || !readBlock())
            return false;
    }
    return true;
}

bool PictureSource::walkFirst(PictureFilter& walker)
{
    const qint64 at = m_inner->pos();
    if (m_inner->isSequential() || !m_inner->seek(m_start))
        return false;
    QByteArray block(kWalkBlock, Qt::Uninitialized);
    QByteArray kept;
    while (!walker.ended() && !unwanted()) {
        const qint64 got = m_inner->read(block.data(), block.size());
        if (got <= 0)
            break;
        // What a filter that holds on did not take is offered again.
        for (qint64 taken = 0; taken < got && !walker.ended();) {
            kept.resize(0); // keeping its room
            taken += walker.take(block.constData() + taken, got - taken, kept);
        }
    }
    return m_inner->seek(at) && !m_stopped;
}

bool PictureSource::isSequential() const
{
    return m_filter || m_inner->isSequential();
}

bool PictureSource::seek(qint64 pos)
{
    return !isSequential() && QIODevice::seek(pos) && m_inner->seek(m_start + pos);
}

qint64 PictureSource::size() const
{
    return isSequential() ? bytesAvailable() : m_inner->size() - m_start;
}

qint64 PictureSource::bytesAvailable() const
{
    if (m_stopped)
        return 0;
    const qint64 kept = m_kept.size() - m_keptRead + QIODevice::bytesAvailable();
    if (m_filter && m_filter->ended())
        return kept;
    return kept + (m_block.size() - m_blockTaken) + (m_innerEnded ? 0 : m_inner->bytesAvailable());
}

qint64 PictureSource::readData(char* data, qint64 maxSize)
{
    if (!m_filter)
        return unwanted() ? -1 : m_inner->read(data, maxSize);
    // As much as asked for, up to the end: Qt's PNG reader takes a short
    // read for the whole of what it asked.
    qint64 given = 0;
    while (given < maxSize) {
        if (m_keptRead == m_kept.size()) {
            m_kept.resize(0);
            m_keptRead = 0;
            if (!readBlock())
                break;
            continue;
        }
        const qint64 count = qMin(maxSize - given, m_kept.size() - m_keptRead);
        std::memcpy(data + given, m_kept.constData() + m_keptRead, size_t(count));
        m_keptRead += count;
        given += count;
    }
    return given > 0 ? given : -1;
}

qint64 PictureSource::writeData(const char*, qint64)
{
    return -1;
}

bool PictureSource::readBlock()
{
    if (m_filter->ended() || unwanted())
        return false;
    if (m_blockTaken == m_block.size() && !m_filter->holding()) {
        if (m_innerEnded)
            return false;
        m_block.resize(kSourceBlock);
        const qint64 got = m_inner->read(m_block.data(), m_block.size());
        if (got <= 0) {
            m_innerEnded = true;
            m_block.resize(0);
            m_blockTaken = 0;
            return false;
        }
        m_block.resize(int(got));
        m_blockTaken = 0;
    }
    m_blockTaken += int(m_filter->take(m_block.constData() + m_blockTaken, m_block.size() - m_blockTaken, m_kept));
    return true;
}

bool PictureSource::unwanted()
{
    if (!m_stopped && m_unwanted && m_unwanted())
        m_stopped = true;
    return m_stopped;
}
