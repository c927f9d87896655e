#pragma once

#include "Calendar/STaskNote.h"

#include <QDate>
#include <QWidget>

#include <memory>

class IOCalendarViewSink;
class ODayWidget;
class OCalendarViewImpl;
class OTaskNote;
class QScrollBar;

// One week, Monday to Sunday, as seven day columns; every task that overlaps
// the week is a note spanning the columns of its days, in rows of 128 pixels
// where notes never share a day. Notes below the view's height are reached
// with a scroll bar on the right. The owner gives the notes, the filters and
// the sink that hears of clicks.
class OCalendarView : public QWidget
{
    Q_OBJECT
public:
    explicit OCalendarView(QWidget* parent);
    ~OCalendarView() override;

    void setSink(IOCalendarViewSink* sink);
    // Where records given without their texts get them; a record is shown
    // with empty texts while there is none.
    void setNoteTexts(NoteTexts texts);

    // Changes made while a hold lasts lay nothing out; the week is laid out
    // once when the last hold ends.
    class LayoutHold
    {
    public:
        explicit LayoutHold(OCalendarView* view);
        ~LayoutHold();
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        OCalendarView* m_view;
    };
    // Keeps a copy of the note (replacing one with the same task id); lays the
    // week out again when relayout is true.
    void addNote(const STaskNote& note, bool relayout);
    void deleteNote(const QString& taskId);
    // Drops every record (the filters, the sink and the week stay) and lays
    // the week out again.
    void clearNotes();
    // Shows the changed record on the note last clicked, in its place; does
    // nothing once the week has been laid out again.
    void updateNote(STaskNote* note);
    // Files the record of that task under its begin again, after its begin
    // may have been changed through note(). When the begin did change, the
    // week is laid out again (the note last clicked is then gone) and true
    // is returned; otherwise nothing is laid out and false is returned.
    bool refileNote(const QString& taskId);
    // Shows the note last clicked as completed (its record stays as it is).
    void markCurrentFinished();
    void addFilter(const std::shared_ptr<TaskFilter>& filter);
    void removeFilter(const QString& name);
    void previousWeek();
    void nextWeek();
    void currentWeek();

    // A day of the shown week.
    QDate shownDate() const;
    // Whether the calendar holds a record of that task.
    bool holds(const QString& taskId) const;
    // The calendar's own record of that task, with its texts; null when it
    // has none.
    STaskNote* note(const QString& taskId) const;
    // The note widgets of the last layout pass: the placed notes that have
    // been in sight since.
    QList<OTaskNote*> placedNotes() const;
    ODayWidget* day(int column) const;
    QScrollBar* scrollBar() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    OCalendarViewImpl* d;
};
