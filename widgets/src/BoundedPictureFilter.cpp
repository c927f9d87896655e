#include "details/PictureFilter.h"

void PictureFilter::take(const char* bytes, qint64 length, QByteArray& kept)
{
    while (length > 0 && !m_ended) {
        qint64 used = 0;
        if (m_gathering > 0) {
            used = qMin<qint64>(m_gathering - m_piece.size(), length);
            m_piece.append(bytes, int(used));
            if (m_piece.size() == m_gathering) {
                const QByteArray piece = m_piece;
                m_piece.clear();
                m_gathering = 0;
                gathered(piece, kept);
            }
        } else if (m_runLeft == 0) {
            runEnded(kept); // a run of nothing
            continue;
        } else {
            const qint64 offered = m_runLeft < 0 ? length : qMin(m_runLeft, length);
            bool runEnds = false;
            used = m_runLooked ? looked(bytes, offered, runEnds) : offered;
            runEnds = runEnds || used < offered;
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
}

void PictureFilter::gather(int count)
{
    m_gathering = count;
    m_piece.reserve(count);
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
