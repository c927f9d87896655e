/*
 * Stores a project's calendar entries in the project calendars table and reads them back into an
 * IProjectInfo. save() replaces the project's rows: it deletes them all first, then inserts one
 * row per entry. load() clears the project's calendars only after the select succeeded, then adds
 * one entry per row. Both run under the session lock.
 */
#include "details/ProjectCalendarTable.h"

#include "details/IteratorHolder.h"
#include "details/LocalTables.h"
#include "details/SharedSession.h"

#include "IProjectInfo.h"
#include "ORMSession.h"
#include "TextColumns.h"

using localtables::kProjectCalendars;

void ProjectCalendarTable::save(const QString& projectId, Iterator<ProjectCalendarInfo>* entries)
{
    // A null entries still lets the old rows be deleted; the method then returns with none
    // inserted.
    IteratorHolder<Iterator<ProjectCalendarInfo>> walk(entries);
    SessionLock lock;
    deleteProjectRows(kProjectCalendars, projectId);
    if (!walk)
        return;
    // One insert statement is reused: each pass sets all four columns before executing.
    ostrel::InsertSQL insert(ostrel::SqlTable(kProjectCalendars), false);
    for (ProjectCalendarInfo* entry = walk->current(); entry; entry = walk->next()) {
        ostrel::SetLocalText(insert["project_id"], projectId);
        ostrel::SetLocalText(insert["desc"], entry->desc);
        // Dates go in as their packed int form, which load() turns back with PackedDate::fromInt.
        insert["begin_date"].Set(entry->begin.toInt());
        insert["end_date"].Set(entry->end.toInt());
        insert.Execute_e(m_session);
    }
}

void ProjectCalendarTable::load(IProjectInfo& project)
{
    SessionLock lock;
    ostrel::DBRecord record;
    if (!selectProjectRows(kProjectCalendars, project.projectId(), record))
        return;
    // A failed select returns before this, leaving the project's calendars as they were.
    project.clearCalendars();
    for (; !record.IsEOF(); record.MoveNext()) {
        ProjectCalendarInfo entry;
        entry.begin = PackedDate::fromInt(record.GetVal("begin_date").GetInt());
        entry.end = PackedDate::fromInt(record.GetVal("end_date").GetInt());
        entry.desc = ostrel::LocalText(record.GetVal("desc"));
        project.addCalendar(entry);
    }
}
