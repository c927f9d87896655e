/*
 * Keeps the contact groups: the table's rows plus an in-memory set of group names that add, rename
 * and delete check before touching the table, all under the shared recursive lock. initialize()
 * must run first; until it does the set is null and those three operations refuse.
 */
#include "details/GroupStorage.h"

#include "details/ContactLog.h"
#include "details/ContactRecordImpls.h"
#include "details/ContactState.h"

#include "DBRecord.h"
#include "ORMSession.h"
#include "TextColumns.h"

#include <vector>

using namespace ostrel;

namespace {

const char* const kNameColumn = "group_name";

using Lock = std::lock_guard<std::recursive_mutex>;

} // namespace

GroupStorage::GroupStorage(std::shared_ptr<ORMSession> session) : m_session(std::move(session)) {}

void GroupStorage::initialize(const QString&)
{
    Lock lock(contactDataLock());
    // The set is filled completely and swapped in at the end. A failed query leaves an empty set
    // rather than a null one, and null cells are skipped.
    auto names = std::make_unique<std::set<QString>>();
    SelectSQL select;
    select.Fields(DBStringArray(kNameColumn)).From(SqlTable(kGroupsTable));
    DBRecord record;
    if (select.Execute(record, *m_session) == 0) {
        for (; !record.IsEOF(); record.MoveNext()) {
            const IReadVarValue& cell = record.GetVal(0);
            if (!cell.IsNull())
                names->insert(LocalText(cell));
        }
    }
    m_names = std::move(names);
}

Iterator<IUserGroup*>* GroupStorage::enumGroups()
{
    Lock lock(contactDataLock());
    SqlFilter everything;
    Iterator<IUserGroup*>* groups = nullptr;
    // An empty filter matches every row. This does not consult the name set, and a failed query
    // gives null.
    const int result = m_session->queryIterator<UserGroupImpl, IUserGroup>(
        &everything, &groups, [] { return new BaseImpl<UserGroupImpl>(); });
    return result == 0 ? groups : nullptr;
}

int GroupStorage::addGroup(const QString& name)
{
    Lock lock(contactDataLock());
    // Inserting first doubles as the duplicate check: insert() reports false when the name is
    // already in the set.
    if (!m_names || !m_names->insert(name).second)
        return 1;

    InsertSQL insert(SqlTable(kGroupsTable), false);
    SetLocalText(insert[kNameColumn], name);
    if (insert.Execute(m_session.get()) != 0) {
        // The name set only holds what the table holds.
        qCDebug(lcContacts, "addGroup: %s", m_session->GetLastErr());
        m_names->erase(name);
        return 1;
    }
    return 0;
}

int GroupStorage::modifyGroup(const QString& oldName, const QString& newName)
{
    Lock lock(contactDataLock());
    // Refused when the new name exists or the old one is unknown. Renaming "A" to "A" is therefore
    // refused, because "A" exists. The set changes only after the table has.
    if (!m_names || m_names->count(newName) || !m_names->count(oldName))
        return 1;

    UpdateSQL update{SqlTable(kGroupsTable)};
    SqlFilter byOldName(kNameColumn);
    byOldName.equal(VarValue(oldName));
    update.Set(kNameColumn, VarValue(newName)).Where(byOldName);
    if (update.Execute(m_session.get()) != 0) {
        qCDebug(lcContacts, "modifyGroup: %s", m_session->GetLastErr());
        return 1;
    }
    m_names->erase(oldName);
    m_names->insert(newName);
    return 0;
}

bool GroupStorage::delGroup(const QString& name)
{
    Lock lock(contactDataLock());
    if (!m_names)
        return false;
    // A name not in the set counts as already deleted and returns true without a query.
    if (!m_names->erase(name))
        return true;

    std::unique_ptr<UserGroupImpl, IBaseReleaser> group(new BaseImpl<UserGroupImpl>());
    group->setGroupName(name);
    return m_session->del(*group) == 0;
}
