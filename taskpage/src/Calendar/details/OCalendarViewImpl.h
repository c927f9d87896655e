#pragma once

#include "Calendar/STaskNote.h"
#include "Calendar/details/NotePool.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

class IOCalendarViewSink;
class ODayWidget;
class ORollController;
class OTaskNote;
class QTaskScrollBar;

// The records, filters and layout of one OCalendarView.
class OCalendarViewImpl : public QObject
{
    Q_OBJECT
public:
    using ByBegin = std::multimap<QDateTime, STaskNote*>;

    explicit OCalendarViewImpl(QWidget* owner);
    ~OCalendarViewImpl() override;

    void setDate(const QDate& day);
    // The owner's size changed: the week is laid out again unless it was
    // laid out for that size already.
    void resized();
    // While held, changes lay nothing out; the last hold to end lays the week
    // out once.
    void hold();
    void release();
    // The record with its texts (asked for once, when a record was given
    // without them).
    STaskNote* complete(STaskNote* note);
    void addNote(const STaskNote& note, bool relayout);
    void deleteNote(const QString& taskId);
    void clearNotes();
    void updateNote(STaskNote* note);
    bool refileNote(const QString& taskId);
    void markCurrentFinished();
    void addFilter(const std::shared_ptr<TaskFilter>& filter);
    void removeFilter(const QString& name);

    QVector<ODayWidget*> days;
    QDate date;
    QWidget* owner;
    OTaskNote* currentNote = nullptr;
    NotePool pool;
    ByBegin byBegin;
    QMap<QString, STaskNote*> byId;
    IOCalendarViewSink* sink = nullptr;
    QTaskScrollBar* bar = nullptr;
    ORollController* roll = nullptr;
    std::vector<std::shared_ptr<TaskFilter>> filters;
    NoteTexts texts;

public slots:
    void onBarMoved();
    void onEdit(const QString& taskId, OTaskNote* note);

private:
    void relayout();
    bool layoutNotes(ByBegin::iterator last, const QDate& weekStart);
    // Gives every placed note that is in sight a widget, where the bar puts it.
    void showInSight();
    void bindNote(OTaskNote* widget, const STaskNote& note);
    bool accepted(const STaskNote& note) const;
    QDate monday() const;
    void removeRecord(const QString& taskId);

    int m_holds = 0;
    bool m_heldChange = false;
    QSize m_laidOutSize;
};
