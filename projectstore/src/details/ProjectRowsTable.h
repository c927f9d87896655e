#pragma once

#include "ProjectStoreGlobal.h"

#include <QString>

namespace ostrel {
class DBRecord;
class ORMSession;
}

// The common part of the tables that hold rows of one project apiece
// (members, milestones, calendar entries): the connection they work on (not
// owned) and the removal of a project's rows. Texts are stored in the local
// 8-bit encoding and read back through it, every byte of them.
class PROJECTSTORE_TEST_EXPORT ProjectRowsTable
{
public:
    explicit ProjectRowsTable(ostrel::ORMSession* session) : m_session(session) {}

protected:
    // Deletes every row of the project; throws std::exception on failure.
    void deleteProjectRows(const char* table, const QString& projectId);
    // Selects every row of the project (in no particular order); false, with
    // the connection's error text in the debug log, when the select fails.
    bool selectProjectRows(const char* table, const QString& projectId, ostrel::DBRecord& record);

    ostrel::ORMSession* m_session;
};
