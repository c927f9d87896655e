#pragma once

#include "details/PictureDemand.h"

#include <QByteArray>
#include <QtGlobal>

// A picture file on its way to the picture's reader, in the order of its
// bytes: which of them the reader is given, and where it is to find the end
// of the file. Each format's filter walks the file's own structure as it
// passes (chunks, segments, blocks) and keeps one piece of it at a time at
// most (a header, a small chunk), never the file; on the way it reads the
// header that says what the decode will take (PictureDemand.h).
//
// The walk is the same for every format: what comes next is either a piece
// gathered whole and handed to gathered(), or a run of bytes that passes to
// the reader or is dropped unread, and that the filter may look at as it
// goes (coded data). A filter says what comes next at the end of each.
//
// Threads: one thread at a time.
class PictureFilter
{
public:
    virtual ~PictureFilter() = default;

    // Takes the next length bytes of the file and appends to kept what the
    // reader is given; takes nothing once ended(). How many it took: all of
    // them, unless it holds on (holding()), when the rest is to be offered
    // again (even none) once the reader has taken what was kept.
    qint64 take(const char* bytes, qint64 length, QByteArray& kept);
    // The reader finds the end of the file after what was kept so far.
    bool ended() const { return m_ended; }
    // The filter has more to give before it takes anything further.
    bool holding() const { return m_holding; }

    // The header has passed: demand() tells what the decode takes.
    virtual bool headerPassed() const = 0;
    virtual PictureDemand demand() const = 0;
    // The work the budget leaves (in kBoundedPictureMaxWork's units) to
    // what the header cannot tell and the filter counts as the file passes
    // (work()), once demand() is known; until then, the whole budget. None
    // is counted but where a format says so.
    void allowWork(qint64 units);
    // The file went on to more than the decode may take, which the header
    // could not tell: the reader found its end there, and what it made is
    // refused.
    bool refusedWhileReading() const { return m_refused; }
    // Whether the file is worth walking whole, through a filter of its own,
    // before the reader reads on from its header, where it can be read
    // again (PictureSource::walkFirst): the reader works through all that
    // passes before it makes a row (a progressive JPEG's scans), so that what
    // the filter would refuse as the file passes is refused before that work
    // rather than after most of it. Asked once the header has passed.
    virtual bool worthWalkingFirst() const { return false; }
    // The filter found no memory for what it works with as the file passes:
    // the reader found the end of the file there, and the decode fails.
    bool foundNoMemory() const { return m_noMemory; }

protected:
    // The next count bytes (at most 65,535 + 4) go to gathered() as one piece.
    void gather(int count);
    // The next count bytes (up to whatever comes when negative) go to the
    // reader, or nowhere; each goes through looked() first when look is set.
    void pass(qint64 count, bool look = false);
    void drop(qint64 count, bool look = false);
    // Nothing more goes to the reader.
    void end() { m_ended = true; }
    // Ends the file here, refused (refusedWhileReading()).
    void refuse();
    // Ends the file here, for want of memory (foundNoMemory()).
    void failForMemory();
    // Hands the reader bytes of the filter's own (within take()).
    void give(const char* bytes, qint64 count);
    // The reader has enough for a while: take() returns after the run's
    // bytes looked at now (those looked() used), and resumed() comes first
    // at the next.
    void holdOn() { m_holding = true; }

    // Counts units of work that what passes takes (or that the filter takes
    // to walk what it drops); once they go beyond the work allowed, ends the
    // file there, refused. Whether the file is still within it.
    bool work(qint64 units) { return work(units, units); }
    // The same, where what passes is counted at what pictures hold (units)
    // and its worst is far dearer (atWorst), and nothing the file holds
    // tells which (a JPEG's blocks coded with arithmetic codes): the work
    // counted at its worst, that of the rest of the file with it, may come
    // to the work allowed and a whole budget besides, so that such a file
    // takes up to about twice what the budget stands for; beyond either
    // bound, the file ends there, refused.
    bool work(qint64 units, qint64 atWorst);

    // A gathered piece; says what comes next (or ends).
    virtual void gathered(const QByteArray& piece, QByteArray& kept) = 0;
    // The bytes of a run that is looked at, as they come: how many of them
    // belong to the run; fewer than length, or setting runEnds, ends it there.
    virtual qint64 looked(const char* bytes, qint64 length, bool& runEnds);
    // A run has ended; says what comes next (or ends).
    virtual void runEnded(QByteArray& kept) = 0;
    // The filter held on, and the reader has taken what it gave: it may give
    // more, and hold on again.
    virtual void resumed() {}

private:
    void startRun(qint64 count, bool keep, bool look);

    QByteArray m_piece;     // its buffer kept from piece to piece
    int m_gathering = 0;    // the size of the piece being gathered; 0 in a run
    qint64 m_runLeft = 0;   // the bytes left in the run; negative: open
    bool m_runKept = false;
    bool m_runLooked = false;
    bool m_ended = false;
    bool m_holding = false;
    QByteArray* m_kept = nullptr; // within take()
    qint64 m_work = 0;
    qint64 m_workAtWorst = 0;
    qint64 m_allowed = -1; // none told yet: the whole budget
    bool m_refused = false;
    bool m_noMemory = false;
};

// The bytes a filter reads and drops unread, never looked at, that make a
// unit of work each time the file is walked (about 0.1 ns each).
constexpr qint64 kPictureDroppedBytesPerUnit = 64;
