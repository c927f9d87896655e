#pragma once

#include "IDVNData.h"
#include "ProjectStoreGlobal.h"
#include "ProjectValues.h"

#include <QList>
#include <QString>

// One row of tb_task_members: a task id and the user id of one of its members.
class PROJECTSTORE_TEST_EXPORT TaskMember : public KXDataBaseImpl<IDVNData>
{
public:
    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;
};

// A member row of that user in that task; the caller releases it.
PROJECTSTORE_TEST_EXPORT IDVNData* createTaskMember(const QString& userId, const QString& taskId);

// The member rows of tasks, on the shared connection (each takes the session
// lock). A row holds only the user id, so members read back carry their id
// and nothing else.

// Deletes every member row of the task; false when the statement fails.
PROJECTSTORE_TEST_EXPORT bool deleteTaskMembers(const QString& taskId);
// Replaces the task's member rows by one row per member (a user listed twice
// is stored once). False when a row cannot be written: call it inside a
// transaction, which then rolls the rows back.
PROJECTSTORE_TEST_EXPORT bool saveTaskMembers(const QList<ProjectMember>& members, const QString& taskId);
// The task's members, in the order the table gives them; empty when the table
// cannot be read.
PROJECTSTORE_TEST_EXPORT QList<ProjectMember> loadTaskMembers(const QString& taskId);
