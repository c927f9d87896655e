/*
 * Database layer. Every call runs through the shared ORMSession, where 0 means success, and
 * records map to their rows through ormObject. A group lookup first reads the group id for a name
 * from kGroupsTable, then queries the users carrying that id.
 */
#include "details/UserDBStorage.h"

#include "details/ContactLog.h"
#include "details/ContactRecordImpls.h"

#include "DBRecord.h"
#include "ORMSession.h"
#include "TextColumns.h"

using namespace ostrel;

UserDBStorage::UserDBStorage(std::shared_ptr<ORMSession> session) : m_session(std::move(session)) {}

bool UserDBStorage::addUser(const SimpleUserInfo& user)
{
    if (m_session->create(*user.ormObject()) != 0) {
        // qErrnoWarning also appends the system's errno text to the session's error.
        qErrnoWarning("%s", m_session->GetLastErr());
        return false;
    }
    return true;
}

bool UserDBStorage::removeUser(const QString& uin)
{
    // The probe is released by IBaseReleaser when the scope ends, whatever the query returns.
    std::unique_ptr<SimpleUserInfo, IBaseReleaser> probe(createSimpleUserInfo());
    probe->setUin(uin);
    return m_session->querySingle(*probe->ormObject()) == 0;
}

bool UserDBStorage::saveCard(IBusinessCard* card)
{
    // A null card fails without touching the session.
    return card && m_session->update(*card->ormObject()) == 0;
}

std::set<QString> UserDBStorage::storedUins() const
{
    std::set<QString> uins;
    SelectSQL select;
    select.Fields(DBStringArray("f_uin")).From(SqlTable(kUsersTable));
    DBRecord record;
    // On a failed select the set comes back empty, so UserStorage then starts its memory layer
    // with no known uins.
    if (select.Execute(record, *m_session) != 0)
        return uins;
    for (; !record.IsEOF(); record.MoveNext()) {
        const IReadVarValue& cell = record.GetVal(0);
        // Null uin cells are skipped, and the set drops duplicates.
        if (!cell.IsNull())
            uins.insert(QString::fromUtf8(TextBytes(cell)));
    }
    return uins;
}

SimpleUserInfo* UserDBStorage::getUserInfo(const QString& uin) const
{
    SimpleUserInfo* user = createSimpleUserInfo();
    user->setUin(uin);
    if (m_session->querySingle(*user->ormObject()) != 0) {
        // A record that finds no row is released here, so the caller gets null with nothing to
        // free.
        user->release();
        return nullptr;
    }
    return user;
}

void UserDBStorage::modifyUser(const SimpleUserInfo& user)
{
    m_session->update(*user.ormObject());
}

bool UserDBStorage::enumSimpleUsers(const QString& groupName, QList<SimpleUserInfo*>& users) const
{
    SelectSQL select;
    SqlFilter byName("group_name");
    byName.equal(VarValue(groupName));
    select.Fields(DBStringArray("group_id")).From(SqlTable(kGroupsTable)).Where(byName);
    int groupId = 0;
    // If the group id cannot be read, the error and the SQL text are logged and users is left
    // untouched.
    if (m_session->queryInt(select, groupId) != 0) {
        qCDebug(lcContacts, "%s,SQL:%s", m_session->GetLastErr(), select.ToString());
        return false;
    }

    SqlFilter byGroup("group_id");
    byGroup.equal(VarValue(groupId));
    // The first lambda gives each row its own releasable record, and the second appends it,
    // keeping whatever users already held.
    const int result = m_session->queryEach<SimpleUserInfoImpl>(
        &byGroup, [] { return new BaseImpl<SimpleUserInfoImpl>(); },
        [&users](SimpleUserInfoImpl* user) { users.append(user); });
    return result == 0;
}
