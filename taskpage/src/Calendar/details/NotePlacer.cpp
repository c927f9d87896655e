/*
 * Computes each note's rectangle in one week layout. The column span comes from the note's begin
 * and end, clamped to the week. The row comes from a first-fit search over per-row day masks that
 * fill as notes are placed, so the order of place calls decides the rows.
 */
#include "Calendar/details/NotePlacer.h"

#include "Calendar/ODayWidget.h"
#include "Calendar/STaskNote.h"

NotePlacer::NotePlacer(const QDate& monday, const QVector<ODayWidget*>& days)
    : m_monday(monday)
    , m_days(days)
    , m_contentTop(ODayWidget::contentRect(days.first()->geometry()).top())
{
}

QRect NotePlacer::place(const STaskNote& note)
{
    const QDate sunday = m_monday.addDays(6);
    // For example, with the week starting on a Monday, a note from Wednesday (dayOfWeek 3) to
    // Friday (5) gets first 2 and last 4. A begin before the week gives 0, and an end after Sunday
    // gives 6.
    const int first = note.begin.date() <= m_monday ? 0 : note.begin.date().dayOfWeek() - m_monday.dayOfWeek();
    int last = note.end > sunday ? 6 : note.end.dayOfWeek() - m_monday.dayOfWeek();
    // An end before the begin still shows the note on its begin day.
    if (last < first)
        last = first;

    const int left = m_days.at(first)->geometry().left();
    const int right = m_days.at(last)->geometry().right();
    // QRect::right is left + width - 1, so this reaches one pixel past the last column's right
    // edge. Rows are 128 pixels apart and notes 118 high, which leaves 10 pixels between rows.
    const int width = right - left + 2;
    const int row = findRow(first, last);
    return QRect(left, row * kRowPitch + m_contentTop, width, kNoteHeight);
}

int NotePlacer::findRow(int first, int last)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].tryOccupy(first, last))
            return row;
    }
    // A fresh mask has no day taken, so this occupy always succeeds.
    m_rows.append(WeekRowMask());
    m_rows.last().tryOccupy(first, last);
    return m_rows.size() - 1;
}
