#include "details/UnsettledCreationsTable.h"

#include "details/ProjectStoreLog.h"
#include "details/SharedSession.h"

#include "ORMSession.h"
#include "TextColumns.h"

#include <QByteArray>
#include <QList>

#include <exception>
#include <string>

namespace {

constexpr char kUnsettledCreations[] = "tb_unsettled_creations";

std::string base64Of(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toBase64().toStdString();
}

std::string bytesOf(const QByteArray& base64)
{
    return QByteArray::fromBase64(base64).toStdString();
}

// The ids, each in base64, separated by spaces.
std::string heldColumn(const std::unordered_set<std::string>& held)
{
    std::string column;
    for (const std::string& id : held) {
        if (!column.empty())
            column += ' ';
        column += base64Of(id);
    }
    return column;
}

std::unordered_set<std::string> heldOf(const QByteArray& column)
{
    std::unordered_set<std::string> held;
    for (const QByteArray& id : column.split(' ')) {
        if (!id.isEmpty())
            held.insert(bytesOf(id));
    }
    return held;
}

} // namespace

UnsettledCreationsTable::UnsettledCreationsTable(const QString& userId)
    : m_user(userId)
{
}

std::string UnsettledCreationsTable::user() const
{
    return m_user.toStdString();
}

bool UnsettledCreationsTable::isOpen(const char* what) const
{
    if (databaseOpenFor(m_user))
        return true;
    qCDebug(lcProjectStore, "unsettled creations of %s not %s , their database is not open", qUtf8Printable(m_user), what);
    return false;
}

std::vector<UnsettledCreation> UnsettledCreationsTable::load()
{
    SessionLock lock;
    std::vector<UnsettledCreation> kept;
    if (!isOpen("read"))
        return kept;
    ostrel::ORMSession& session = *sharedSession();
    ostrel::SelectSQL select;
    select.From(ostrel::SqlTable(kUnsettledCreations));
    ostrel::DBRecord record;
    if (select.Execute(record, session) != 0) {
        qCDebug(lcProjectStore, "unsettled creations not read , %s", session.GetLastErr());
        return kept;
    }
    for (; !record.IsEOF(); record.MoveNext()) {
        UnsettledCreation creation;
        creation.request = bytesOf(ostrel::TextBytes(record.GetVal("request")));
        creation.since = qint64(record.GetVal("since").GetInt64());
        creation.held = heldOf(ostrel::TextBytes(record.GetVal("held")));
        if (!creation.request.empty())
            kept.push_back(std::move(creation));
    }
    return kept;
}

void UnsettledCreationsTable::keep(const UnsettledCreation& creation)
{
    SessionLock lock;
    if (!isOpen("kept"))
        return;
    ostrel::InsertSQL insert(ostrel::SqlTable(kUnsettledCreations), true);
    insert["request"].Set(base64Of(creation.request));
    insert["since"].Set(ostrel::DBInt64(creation.since));
    insert["held"].Set(heldColumn(creation.held));
    if (insert.Execute(sharedSession().get()) != 0) {
        qCDebug(lcProjectStore, "unsettled creation not kept , %s", sharedSession()->GetLastErr());
        return;
    }
    // A row kept, or kept again, takes a rowid above every other one.
    static const std::string dropOldest =
        std::string("DELETE FROM ") + kUnsettledCreations + " WHERE rowid <= (SELECT rowid FROM "
        + kUnsettledCreations + " ORDER BY rowid DESC LIMIT 1 OFFSET " + std::to_string(kMostKept) + ")";
    if (sharedSession()->ExecuteSQL(dropOldest.c_str()) != 0)
        qCDebug(lcProjectStore, "oldest unsettled creations not dropped , %s", sharedSession()->GetLastErr());
}

void UnsettledCreationsTable::forget(const std::string& request)
{
    ostrel::SqlFilter sameRequest("request");
    sameRequest.equal(ostrel::VarValue(base64Of(request)));
    SessionLock lock;
    if (!isOpen("forgotten"))
        return;
    if (ostrel::DeleteSql(ostrel::SqlTable(kUnsettledCreations)).Where(sameRequest).Execute(sharedSession().get()) != 0)
        qCDebug(lcProjectStore, "unsettled creation not forgotten , %s", sharedSession()->GetLastErr());
}
