#pragma once

#include "Calendar/details/WeekRowMask.h"

#include <QDate>
#include <QRect>
#include <QVector>

class ODayWidget;
struct STaskNote;

// Places the notes of one layout pass: each note spans the columns of its
// days in the first row where none of those days is taken.
class NotePlacer
{
public:
    static const int kRowPitch = 128;
    static const int kNoteHeight = 118;

    NotePlacer(const QDate& monday, const QVector<ODayWidget*>& days);

    // The note's rectangle, in the first row where its days are free.
    QRect place(const STaskNote& note);
    int contentTop() const { return m_contentTop; }

private:
    int findRow(int first, int last);

    QDate m_monday;
    const QVector<ODayWidget*>& m_days;
    QVector<WeekRowMask> m_rows;
    int m_contentTop;
};
