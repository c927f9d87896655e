/*
 * Merges the server's friend list into the tb_users table on the command's own connection. The
 * constructor first drops friends whose uin is 0. loadLocal reads every row except the signed-in
 * user's own and keeps their uins as text in m_localUins. removeVanished deletes rows by phone.
 * saveAll deletes rows whose uin the server list lacks, which relies on m_localUins from
 * loadLocal, and then inserts each friend.
 */
#include "details/MergeUserInfoCommand.h"

#include "DBRecord.h"
#include "SqlStatements.h"
#include "TextColumns.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr char kUsersTable[] = "tb_users";

// A friend without a uin would take the key of no user; it is left out of the
// list, so its phone does not keep a local row either.
MergeUserInfoCommand::Items* withoutNoUin(MergeUserInfoCommand::Items* friends)
{
    // Friends with a uin move to the front in their order, and those without move to the back. For
    // example, uins [5,0,7,0] become [5,7,0,0], kept points at index 2, and 2 are dropped.
    const auto kept = std::stable_partition(friends->pointer_begin(), friends->pointer_end(),
                                            [](const pb_user_t_friend* item) { return item->f_uin() != 0; });
    const int dropped = int(friends->pointer_end() - kept);
    if (dropped > 0) {
        // The trailing dropped elements are exactly the ones the partition moved behind kept.
        friends->DeleteSubrange(friends->size() - dropped, dropped);
        qCDebug(lcSync, "friend list holds %d friends without a uin, left out", dropped);
    }
    return friends;
}

} // namespace

MergeUserInfoCommand::MergeUserInfoCommand(Items* friends, std::uint32_t ownUin)
    : MergeCommand(withoutNoUin(friends), kOwnConnection)
    , m_ownUin(ownUin)
{
}

bool MergeUserInfoCommand::loadLocal(ostrel::ORMSession& database, Items& local)
{
    ostrel::SqlFilter notMe("f_uin");
    // The own user's row is never read as local, so this merge never deletes it as vanished or
    // unlisted.
    notMe != ostrel::VarValue(QString::number(m_ownUin));
    ostrel::SelectSQL select;
    select.Fields(ostrel::DBStringArray("f_uin,f_phone")).From(ostrel::SqlTable(kUsersTable)).Where(notMe);
    ostrel::DBRecord record;
    // A non-zero result means the query failed, and m_localUins then keeps its earlier content.
    if (select.Execute(record, database) != 0)
        return false;
    m_localUins.clear();
    for (; !record.IsEOF(); record.MoveNext()) {
        const char* uin = record.GetVal(0).GetString();
        // A null column value becomes an empty string instead of being dereferenced. Uins are kept
        // as text to match the QString::number form that removeUnlisted compares.
        m_localUins.append(QString::fromUtf8(uin ? uin : ""));
        pb_user_t_friend* item = local.Add();
        item->set_f_uin(record.GetVal(0).GetUInt());
        // Phones are keys compared byte by byte: one holding a NUL is read whole.
        item->set_f_phone(ostrel::TextBytes(record.GetVal(1)).toStdString());
    }
    return true;
}

void MergeUserInfoCommand::removeVanished(ostrel::ORMSession& database, const ItemRefs& vanished)
{
    ostrel::VarValueArray phones;
    for (const pb_user_t_friend* item : vanished)
        phones.add(ostrel::VarValue(item->f_phone()));
    ostrel::SqlFilter filter("f_phone");
    filter.in(phones);
    // Deletes by phone, so every row with a vanished phone goes, whatever its uin.
    ostrel::DeleteSql statement{ostrel::SqlTable(kUsersTable)};
    statement.Where(filter);
    statement.Execute_e(&database);
}

void MergeUserInfoCommand::removeUnlisted(ostrel::ORMSession& database, const Items& items)
{
    QSet<QString> listed;
    for (const pb_user_t_friend& item : items)
        listed.insert(QString::number(item.f_uin()));
    ostrel::VarValueArray unlisted;
    for (const QString& uin : qAsConst(m_localUins)) {
        if (!listed.contains(uin))
            unlisted.add(ostrel::VarValue(uin));
    }
    // When nothing is unlisted, no DELETE with an empty IN set is run.
    if (unlisted.size() == 0)
        return;
    ostrel::SqlFilter filter("f_uin");
    filter.in(unlisted);
    ostrel::DeleteSql statement{ostrel::SqlTable(kUsersTable)};
    statement.Where(filter);
    statement.Execute_e(&database);
}

void MergeUserInfoCommand::saveAll(ostrel::ORMSession& database, const Items& items)
{
    // Runs before the inserts and compares the server uins against m_localUins read by loadLocal.
    removeUnlisted(database, items);
    ostrel::InsertSQL statement(ostrel::SqlTable(kUsersTable), true);
    for (const pb_user_t_friend& item : items) {
        ostrel::SetServerText(statement["f_name"], item.f_name());
        statement["f_phone"].Set(item.f_phone());
        statement["f_uin"].Set(static_cast<unsigned int>(item.f_uin()));
        // One statement object is reused: each friend sets the three fields again and executes it
        // once.
        statement.Execute_e(&database);
    }
}
