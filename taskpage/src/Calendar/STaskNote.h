#pragma once

#include "IBase.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class IDVNPrjTask;

// One task as the week calendar shows it. The calendar keeps its own copies.
struct STaskNote
{
    QDateTime begin;       // the order of the notes
    QDate end;             // the last day the note covers
    QString receivers;     // names joined by ","; the note's title
    QString title;         // the description; for a voice description its address
    int status = 0;        // 0 in progress, 1 completed, 2 delayed
    int descType = 1;      // 3: the description is a voice message
    int playtime = 0;      // seconds of a voice description
    QString taskId;        // identity of the note
    QString typeText;      // display text of the task type
    IDVNPrjTask* task = nullptr; // the owner's task; read by filters only
    // False when the owner gave the record with its place and state alone
    // (begin, end, status, taskId, task): the calendar asks for the texts
    // through its NoteTexts once the record is shown or handed out.
    bool hasTexts = true;
};

// Fills the texts of a record given without them (receivers, title,
// typeText, descType, playtime), and whatever else the owner keeps up to date.
using NoteTexts = std::function<void(STaskNote& note)>;

// Decides whether a note shows; the calendar shows a note only when every
// filter accepts it.
class TaskFilter : public IBase
{
public:
    virtual bool accept(const STaskNote& note) = 0;
    virtual QString name() = 0;
};

// The owner of a calendar hears through this which note was clicked. It may
// change the record in place and hand it back to OCalendarView::updateNote.
class IOCalendarViewSink
{
public:
    virtual void onNoteOpened(const QString& taskId, STaskNote* note) = 0;

protected:
    ~IOCalendarViewSink() = default;
};
