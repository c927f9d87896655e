/*
 * Owns the calendar's records as copies filed both by begin and by task id, and lays one week out
 * from them. setDate points the day columns at the week. relayout hands the week's filtered
 * records to ORollController with places from NotePlacer, and showInSight binds pooled widgets to
 * the places in sight. A clicked widget becomes currentNote until the next pass.
 */
#include "Calendar/details/OCalendarViewImpl.h"

#include "Calendar/ODayWidget.h"
#include "Calendar/OTaskNote.h"
#include "Calendar/details/NotePlacer.h"
#include "Calendar/details/ORollController.h"
#include "Calendar/details/QTaskScrollBar.h"
#include "details/TaskPageLog.h"

#include <QHBoxLayout>

#include <algorithm>
#include <utility>

namespace {
// A pass changes the columns' width only by showing or hiding the scroll
// bar; a third pass is the most that can be needed.
const int kMaxLayoutPasses = 3;
} // namespace

OCalendarViewImpl::OCalendarViewImpl(QWidget* ownerWidget)
    : owner(ownerWidget)
    , pool(ownerWidget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int column = 0; column < 7; ++column) {
        days.append(new ODayWidget(owner));
        row->addWidget(days.last());
    }
    bar = new QTaskScrollBar(owner);
    row->addWidget(bar);
    roll = new ORollController(bar);
    connect(roll, &ORollController::barMoved, this, &OCalendarViewImpl::onBarMoved);
    owner->setLayout(row);
    setDate(QDate::currentDate());
}

OCalendarViewImpl::~OCalendarViewImpl()
{
    // byId holds the same pointers as byBegin, so each record is deleted once, here; roll has no
    // parent and is deleted by hand.
    for (auto& entry : byBegin)
        delete entry.second;
    delete roll;
}

QDate OCalendarViewImpl::monday() const
{
    // dayOfWeek runs from 1 (Monday) to 7, so a Thursday (4) goes back 3 days and a Sunday (7)
    // goes back 6.
    return date.addDays(1 - date.dayOfWeek());
}

void OCalendarViewImpl::setDate(const QDate& day)
{
    date = day;
    for (int i = 1; i <= 7; ++i) {
        days[i - 1]->setDate(date.addDays(i - date.dayOfWeek()));
        days[i - 1]->update();
    }
    if (m_holds > 0) {
        m_heldChange = true;
        return;
    }
    relayout();
}

void OCalendarViewImpl::resized()
{
    if (owner->size() != m_laidOutSize)
        setDate(date);
}

void OCalendarViewImpl::hold()
{
    ++m_holds;
}

void OCalendarViewImpl::release()
{
    // A release without a hold is ignored. Only the release that ends the last hold lays out, and
    // only when a change was held; the exchange clears that flag.
    if (m_holds == 0 || --m_holds > 0 || !std::exchange(m_heldChange, false))
        return;
    relayout();
}

STaskNote* OCalendarViewImpl::complete(STaskNote* note)
{
    // Without a texts callback the record stays without texts and is asked again next time; with
    // one, hasTexts stops a second ask.
    if (note && !note->hasTexts && texts) {
        texts(*note);
        note->hasTexts = true;
    }
    return note;
}

void OCalendarViewImpl::relayout()
{
    const QDate weekStart = monday();
    // upper_bound gives the first record that begins after the week's last second, so the loop
    // sees every record before it, earlier weeks included.
    const QDateTime weekEnd(weekStart.addDays(6), QTime(23, 59, 59));
    const auto last = byBegin.upper_bound(weekEnd);
    m_laidOutSize = owner->size();
    // The first pass starts with the bar hidden. When finish shows or hides the bar, the columns'
    // width has changed and the notes are placed again, in at most three passes.
    roll->hideBar();
    roll->begin(owner->height(), ODayWidget::contentRect(days.first()->geometry()).top());
    for (int pass = 1; !layoutNotes(last, weekStart) && pass < kMaxLayoutPasses; ++pass)
        roll->clear();
    showInSight();
}

bool OCalendarViewImpl::layoutNotes(ByBegin::iterator last, const QDate& weekStart)
{
    pool.reset();
    currentNote = nullptr;
    if (QLayout* layout = owner->layout()) {
        // Notes are placed by the columns' geometry. A calendar not shown
        // (the task page fills a new one before it shows) gets its resize
        // event only when it shows, and its layout would keep the columns of
        // an earlier size: they are set for the size it has now.
        layout->activate();
        layout->setGeometry(owner->contentsRect());
    }
    // When nothing begins before the week ends, finish is not called, so the bar stays hidden.
    if (last == byBegin.begin())
        return true;

    NotePlacer placer(weekStart, days);
    // Later begins are placed first, so earlier ones end up in lower rows.
    for (auto it = last; it != byBegin.begin();) {
        --it;
        STaskNote* note = it->second;
        if (note->end < weekStart || !accepted(*note))
            continue;
        roll->add(note, placer.place(*note));
    }
    return !roll->finish();
}

void OCalendarViewImpl::showInSight()
{
    const int offset = roll->offset();
    for (ORollController::Placed& placed : roll->placed()) {
        const int y = placed.geometry.top() - offset;
        // A record gets its widget the first time its top is in sight. Later calls only move that
        // widget, and hide it while it sits above the content top.
        if (!placed.note) {
            if (!roll->inSight(y))
                continue;
            auto* widget = pool.take();
            // Texts are completed here, so a record that never scrolls into sight is never asked
            // for its texts.
            bindNote(widget, *complete(placed.record));
            widget->setFixedWidth(placed.geometry.width());
            widget->resize(placed.geometry.size());
            placed.note = widget;
        }
        placed.note->move(placed.geometry.left(), y);
        placed.note->setVisible(y >= roll->contentTop());
    }
}

bool OCalendarViewImpl::accepted(const STaskNote& note) const
{
    for (const auto& filter : filters) {
        if (!filter->accept(note))
            return false;
    }
    return true;
}

void OCalendarViewImpl::bindNote(OTaskNote* widget, const STaskNote& note)
{
    widget->setNote(note);
    // Pooled widgets are bound again on every pass; UniqueConnection keeps one click from reaching
    // onEdit more than once.
    connect(widget, &OTaskNote::clicked, this, &OCalendarViewImpl::onEdit, Qt::UniqueConnection);
}

void OCalendarViewImpl::addNote(const STaskNote& note, bool relayoutNow)
{
    // A record with the same taskId is replaced, not duplicated.
    removeRecord(note.taskId);
    auto* copy = new STaskNote(note);
    byBegin.emplace(copy->begin, copy);
    byId.insert(copy->taskId, copy);
    // Passing false lets a caller add many notes and lay the week out once with a later setDate.
    if (relayoutNow)
        setDate(date);
}

void OCalendarViewImpl::removeRecord(const QString& taskId)
{
    const auto found = byId.find(taskId);
    if (found == byId.end())
        return;
    STaskNote* record = found.value();
    // The record is dropped from the roll first, so no placed entry points at the deleted record.
    roll->forget(record);
    // Several records can share a begin, so the loop looks among the equal keys for this very
    // pointer.
    for (auto it = byBegin.lower_bound(record->begin); it != byBegin.end() && it->first == record->begin; ++it) {
        if (it->second == record) {
            byBegin.erase(it);
            break;
        }
    }
    byId.erase(found);
    delete record;
}

void OCalendarViewImpl::deleteNote(const QString& taskId)
{
    if (!byId.contains(taskId)) {
        qCDebug(lcTaskPage) << "delete an un exist note!";
        return;
    }
    removeRecord(taskId);
    setDate(date);
}

void OCalendarViewImpl::clearNotes()
{
    roll->clear();
    for (auto& entry : byBegin)
        delete entry.second;
    byBegin.clear();
    byId.clear();
    setDate(date);
}

void OCalendarViewImpl::updateNote(STaskNote* note)
{
    // currentNote is set by a click and cleared by every layout pass, so this acts only on a note
    // opened since the last pass.
    if (!currentNote || !note)
        return;
    const int y = currentNote->y();
    bindNote(currentNote, *complete(note));
    // A fresh placer has no rows taken, so only its column span and width are used; the widget
    // keeps its current y.
    NotePlacer placer(monday(), days);
    const QRect rect = placer.place(*note);
    currentNote->setFixedWidth(rect.width());
    currentNote->setGeometry(rect);
    currentNote->move(rect.left(), y);
}

bool OCalendarViewImpl::refileNote(const QString& taskId)
{
    // Returns false for an unknown id or when begin has not changed; returns true after the record
    // is filed again and the week laid out.
    STaskNote* record = byId.value(taskId);
    if (!record)
        return false;
    // Filed under its former begin, which is no longer known.
    for (auto it = byBegin.begin(); it != byBegin.end(); ++it) {
        if (it->second != record)
            continue;
        if (it->first == record->begin)
            return false;
        byBegin.erase(it);
        byBegin.emplace(record->begin, record);
        // Its days, its row and whether it is in this week at all may differ.
        setDate(date);
        return true;
    }
    return false;
}

void OCalendarViewImpl::markCurrentFinished()
{
    if (currentNote)
        currentNote->setStatus(1);
}

void OCalendarViewImpl::addFilter(const std::shared_ptr<TaskFilter>& filter)
{
    filters.push_back(filter);
    setDate(date);
}

void OCalendarViewImpl::removeFilter(const QString& name)
{
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [&](const std::shared_ptr<TaskFilter>& filter) { return filter->name() == name; }),
                  filters.end());
    setDate(date);
}

void OCalendarViewImpl::onBarMoved()
{
    for (ODayWidget* day : qAsConst(days))
        day->update();
    showInSight();
}

void OCalendarViewImpl::onEdit(const QString& taskId, OTaskNote* note)
{
    // Without a sink, a click changes nothing, not even currentNote.
    if (!sink)
        return;
    currentNote = note;
    // An id no longer in byId gives nullptr, which complete passes through to the sink.
    sink->onNoteOpened(taskId, complete(byId.value(taskId)));
}
