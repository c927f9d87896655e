/*
 * The calendar widget keeps no state of its own beyond the OCalendarViewImpl its constructor
 * creates with the view as argument and its destructor deletes; every public method passes through
 * to that object. Week navigation moves the held date by seven days or to today through setDate().
 * LayoutHold pairs hold() in its constructor with release() in its destructor, so a hold ends even
 * when its scope is left by an exception.
 */
#include "Calendar/OCalendarView.h"

#include "Calendar/details/OCalendarViewImpl.h"
#include "Calendar/details/ORollController.h"
#include "Calendar/details/QTaskScrollBar.h"

#include <utility>

OCalendarView::OCalendarView(QWidget* parent)
    : QWidget(parent)
    , d(new OCalendarViewImpl(this))
{
}

OCalendarView::~OCalendarView()
{
    // The derived destructor body runs before the QWidget base destructor, so the view's children
    // still exist while this object is destroyed.
    delete d;
}

void OCalendarView::setSink(IOCalendarViewSink* sink)
{
    d->sink = sink;
}

void OCalendarView::setNoteTexts(NoteTexts texts)
{
    d->texts = std::move(texts);
}

OCalendarView::LayoutHold::LayoutHold(OCalendarView* view)
    : m_view(view)
{
    m_view->d->hold();
}

OCalendarView::LayoutHold::~LayoutHold()
{
    m_view->d->release();
}

void OCalendarView::addNote(const STaskNote& note, bool relayout)
{
    d->addNote(note, relayout);
}

void OCalendarView::deleteNote(const QString& taskId)
{
    d->deleteNote(taskId);
}

void OCalendarView::clearNotes()
{
    d->clearNotes();
}

void OCalendarView::updateNote(STaskNote* note)
{
    d->updateNote(note);
}

bool OCalendarView::refileNote(const QString& taskId)
{
    return d->refileNote(taskId);
}

void OCalendarView::markCurrentFinished()
{
    d->markCurrentFinished();
}

void OCalendarView::addFilter(const std::shared_ptr<TaskFilter>& filter)
{
    d->addFilter(filter);
}

void OCalendarView::removeFilter(const QString& name)
{
    d->removeFilter(name);
}

void OCalendarView::previousWeek()
{
    // Steps back from whatever day is held, e.g. a Wednesday to the Wednesday before, so the week
    // shown moves by one whole week.
    d->setDate(d->date.addDays(-7));
}

void OCalendarView::nextWeek()
{
    d->setDate(d->date.addDays(7));
}

void OCalendarView::currentWeek()
{
    d->setDate(QDate::currentDate());
}

QDate OCalendarView::shownDate() const
{
    return d->date;
}

bool OCalendarView::holds(const QString& taskId) const
{
    return d->byId.contains(taskId);
}

STaskNote* OCalendarView::note(const QString& taskId) const
{
    return d->complete(d->byId.value(taskId));
}

QList<OTaskNote*> OCalendarView::placedNotes() const
{
    // Only the first inUse() widgets of the pool count as placed; those past that count are left
    // out.
    return d->pool.widgets().mid(0, d->pool.inUse()).toList();
}

ODayWidget* OCalendarView::day(int column) const
{
    return d->days.value(column);
}

QScrollBar* OCalendarView::scrollBar() const
{
    return d->bar;
}

void OCalendarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handling runs first, so the new size is already in effect when the week is fitted
    // to it.
    d->resized();
}

void OCalendarView::wheelEvent(QWheelEvent* event)
{
    d->roll->wheel(event);
}
