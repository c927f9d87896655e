#include "details/PictureFilter.h"

#include "BoundedPicture.h"

#include "details/PictureDemand.h"

qint64 PictureFilter::take(const char* bytes, qint64 length, QByteArray& kept)
{
    m_kept = &kept;
    if (m_holding && !m_ended) {
        m_holding = false;
        resumed();
    }
    const qint64 offeredAll = length;
    while (length > 0 && !m_ended && !m_holding) {
        qint64 used = 0;
        if (m_gathering > 0) {
            if (m_piece.isEmpty())
                m_piece.reserve(m_gathering); // nothing when it has room
            used = qMin<qint64>(m_gathering - m_piece.size(), length);
            m_piece.append(bytes, int(used));
            if (m_piece.size() == m_gathering) {
                m_gathering = 0;
                gathered(m_piece, kept); // which may gather the next, into the same buffer once it returns
                m_piece.resize(0);       // keeping its room
            }
        } else if (m_runLeft == 0) {
            runEnded(kept); // a run of nothing
            continue;
        } else {
            const qint64 offered = m_runLeft < 0 ? length : qMin(m_runLeft, length);
            bool runEnds = false;
            used = m_runLooked ? looked(bytes, offered, runEnds) : offered;
            runEnds = runEnds || (used < offered && !m_holding);
            if (m_runKept)
                kept.append(bytes, int(used));
            if (m_runLeft > 0) {
                m_runLeft -= used;
                runEnds = runEnds || m_runLeft == 0;
            }
            if (runEnds)
                runEnded(kept);
        }
        bytes += used;
        length -= used;
    }
    m_kept = nullptr;
    return m_ended ? offeredAll : offeredAll - length;
}

void PictureFilter::give(const char* bytes, qint64 count)
{
    if (m_kept)
        m_kept->append(bytes, int(count));
}

void PictureFilter::gather(int count)
{
    m_gathering = count;
}

void PictureFilter::pass(qint64 count, bool look)
{
    startRun(count, true, look);
}

void PictureFilter::drop(qint64 count, bool look)
{
    startRun(count, false, look);
}

void PictureFilter::startRun(qint64 count, bool keep, bool look)
{
    m_gathering = 0;
    m_runLeft = count;
    m_runKept = keep;
    m_runLooked = look;
}

qint64 PictureFilter::looked(const char*, qint64 length, bool&)
{
    return length;
}

void PictureFilter::allowWork(qint64 units)
{
    m_allowed = units;
    work(0);
}

bool PictureFilter::work(qint64 units, qint64 atWorst)
{
    m_work = PictureArithmetic::total({m_work, units});
    m_workAtWorst = PictureArithmetic::total({m_workAtWorst, atWorst});
    const qint64 allowed = m_allowed >= 0 ? m_allowed : kBoundedPictureMaxWork;
    const bool beyond =
        m_work > allowed || m_workAtWorst > PictureArithmetic::total({allowed, kBoundedPictureMaxWork});
    if (beyond && !m_refused)
        refuse();
    return !m_refused;
}

void PictureFilter::refuse()
{
    m_refused = true;
    end();
}

void PictureFilter::failForMemory()
{
    m_noMemory = true;
    end();
}
