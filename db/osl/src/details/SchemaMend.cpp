/*
 * Mends a user's SQLite database against a template. The template file is attached under a fixed
 * schema name, and planMend compares the two schemas' tables, columns and indexes through
 * SchemaQuery and lists the statements that would close the gap. The template is detached before
 * anything changes, and the statements then run in one immediate transaction that is rolled back
 * at the first failure. SchemaQuery keeps the first failing result code, so once one query fails
 * every later query returns nothing and run reports that code.
 */
#include "details/SchemaMend.h"

#include "DBConnection.h"
#include "DBRecord.h"
#include "SqlFormatter.h"
#include "VarData.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <string>
#include <vector>

namespace ostrel {

namespace {

// The name under which the template is attached while it is compared.
const QString kTemplateSchema = QStringLiteral("kx_template");

// Quoting is left to WriteLiteral, which this file uses for every path, table and schema name it
// puts inside statement text.
std::string textLiteral(const QString& text)
{
    SqlFormatter formatter;
    VarData value;
    value.Set(text.toUtf8().toStdString());
    WriteLiteral(formatter, value);
    return formatter.C_Str();
}

QString quotedName(QString name)
{
    // Doubles each inner double quote, as SQLite identifiers need: the name a"b becomes "a""b".
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

struct SchemaColumn
{
    QString name;
    QString type;
    // Filled from table_info's pk column: 1 for the first key column, 2 for the second, and so on,
    // which lets keyOf restore the key's order.
    int keyPosition = 0; // 0: not part of the key
    bool notNull = false;
};

// Runs a query on the schema and reads its rows as texts.
class SchemaQuery
{
public:
    explicit SchemaQuery(DBConnection& database) : m_database(database) {}

    int code() const { return m_code; }
    QString error() const { return QString::fromUtf8(m_database.GetLastErr()); }

    QList<QStringList> rows(const QString& sql, int columns)
    {
        QList<QStringList> result;
        // After a failure, each query returns no rows and the first code is kept, so one check of
        // code() after many queries is enough.
        if (m_code != 0)
            return result;
        DBRecord record;
        m_code = m_database.ExecuteSQL(sql.toUtf8().constData(), record);
        // A failing ExecuteSQL ends the loop before the record is read.
        for (; m_code == 0 && !record.IsEOF(); record.MoveNext()) {
            QStringList row;
            // Every value is read as UTF-8 text, whatever its column type; callers convert it, as
            // columns() does for pk and notnull.
            for (int column = 0; column < columns; ++column)
                row << QString::fromUtf8(record.GetVal(column).GetString());
            result << row;
        }
        return result;
    }

    // Lower-case names of the tables or indexes of a schema.
    QSet<QString> names(const QString& schema, const char* type)
    {
        QSet<QString> found;
        // schema and type go into the text unquoted; the only values passed in this file are
        // "main", kTemplateSchema, "table" and "index".
        const auto list = rows(QStringLiteral("select name from %1.sqlite_master where type = '%2'")
                                   .arg(schema, QLatin1String(type)),
                               1);
        for (const QStringList& row : list)
            found.insert(row.first().toLower());
        return found;
    }

    std::vector<SchemaColumn> columns(const QString& table, const QString& schema)
    {
        std::vector<SchemaColumn> list;
        const auto found = rows(QStringLiteral("select name, type, pk, \"notnull\" from pragma_table_info(%1, %2) "
                                               "order by cid")
                                    .arg(QString::fromStdString(textLiteral(table)),
                                         QString::fromStdString(textLiteral(schema))),
                                4);
        for (const QStringList& row : found)
            list.push_back(SchemaColumn{row.at(0), row.at(1), row.at(2).toInt(), row.at(3).toInt() != 0});
        return list;
    }

    // Lower-case names of the columns that a unique index of the table covers.
    QSet<QString> uniqueColumns(const QString& table, const QString& schema)
    {
        const QString tableText = QString::fromStdString(textLiteral(table));
        const QString schemaText = QString::fromStdString(textLiteral(schema));
        QSet<QString> found;
        // Pairs each unique index of the table with the columns it covers; a column in a
        // multi-column unique index counts as well.
        const auto list = rows(QStringLiteral("select info.name from pragma_index_list(%1, %2) as list, "
                                              "pragma_index_info(list.name, %2) as info where list.\"unique\" = 1")
                                   .arg(tableText, schemaText),
                               1);
        for (const QStringList& row : list)
            found.insert(row.first().toLower());
        return found;
    }

private:
    DBConnection& m_database;
    int m_code = 0;
};

QStringList keyOf(const std::vector<SchemaColumn>& columns)
{
    // The map sorts by key position, and names are lower-cased: with columns a, b and PRIMARY
    // KEY(b, a), the key reads [b, a] whatever order the columns come in.
    QMap<int, QString> byPosition;
    for (const SchemaColumn& column : columns)
        if (column.keyPosition > 0)
            byPosition.insert(column.keyPosition, column.name.toLower());
    return byPosition.values();
}

// The statements that bring the attached database's tables, columns and
// indexes into the main one; an empty irreparable text when they can.
struct MendPlan
{
    QStringList statements;
    QStringList added;
    QString irreparable;
};

MendPlan planMend(SchemaQuery& query)
{
    MendPlan plan;
    const QString mainSchema = QStringLiteral("main");
    const QSet<QString> mainTables = query.names(mainSchema, "table");
    // Names starting with sqlite_ belong to SQLite itself and are skipped; the escape makes the
    // underscore literal rather than a wildcard. Ordering by rowid creates tables in the
    // template's order.
    const auto templateTables =
        query.rows(QStringLiteral("select name, sql from %1.sqlite_master where type = 'table' "
                                  "and name not like 'sqlite\\_%' escape '\\' order by rowid")
                       .arg(kTemplateSchema),
                   2);
    for (const QStringList& table : templateTables) {
        const QString& name = table.at(0);
        // A table the user's database lacks is created by running the template's CREATE text
        // exactly as stored.
        if (!mainTables.contains(name.toLower())) {
            plan.statements << table.at(1);
            plan.added << QStringLiteral("table ") + name;
            continue;
        }
        const std::vector<SchemaColumn> wanted = query.columns(name, kTemplateSchema);
        const std::vector<SchemaColumn> present = query.columns(name, mainSchema);
        // Keys compare as ordered lower-case lists: (id) against (id, kind) stops the whole plan,
        // since ALTER TABLE cannot change a key.
        if (keyOf(wanted) != keyOf(present)) {
            plan.irreparable = QStringLiteral("%1 has the key (%2), not (%3)")
                                   .arg(name, keyOf(present).join(QLatin1Char(',')),
                                        keyOf(wanted).join(QLatin1Char(',')));
            // Returning here also drops the statements planned for earlier tables, so run applies
            // nothing at all.
            return plan;
        }
        QSet<QString> presentNames;
        for (const SchemaColumn& column : present)
            presentNames.insert(column.name.toLower());
        const QSet<QString> unique = query.uniqueColumns(name, kTemplateSchema);
        for (const SchemaColumn& column : wanted) {
            if (presentNames.contains(column.name.toLower()))
                continue;
            // Key, not-null and unique columns are refused here whether or not the template gives
            // them a default.
            if (column.keyPosition > 0 || column.notNull || unique.contains(column.name.toLower())) {
                plan.irreparable = QStringLiteral("%1 lacks the column %2, which its rows cannot be given")
                                       .arg(name, column.name);
                return plan;
            }
            // The column gets only its declared type, not the template column's default, checks or
            // collation. trimmed() drops the trailing space left when the type is empty.
            plan.statements << QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3")
                                   .arg(quotedName(name), quotedName(column.name), column.type)
                                   .trimmed();
            plan.added << QStringLiteral("column %1.%2").arg(name, column.name);
        }
    }
    // Indexes are matched by name only, so one with the same name but other columns counts as
    // present. Automatic indexes have null sql and are left out.
    const QSet<QString> mainIndexes = query.names(mainSchema, "index");
    const auto templateIndexes = query.rows(
        QStringLiteral("select name, sql from %1.sqlite_master where type = 'index' and sql is not null")
            .arg(kTemplateSchema),
        2);
    for (const QStringList& index : templateIndexes) {
        if (mainIndexes.contains(index.at(0).toLower()))
            continue;
        plan.statements << index.at(1);
        plan.added << QStringLiteral("index ") + index.at(0);
    }
    return plan;
}

SchemaMend mendFailure(int code, const QString& detail)
{
    SchemaMend mend;
    mend.result = SchemaMend::Failed;
    mend.code = code;
    mend.detail = detail;
    return mend;
}

} // namespace

SchemaMend SchemaMend::run(DBConnection& database, const QString& templatePath)
{
    // A missing template fails with code -1, which is not the result of any statement.
    if (!QFileInfo(templatePath).isFile())
        return mendFailure(-1, QStringLiteral("no database template at ") + templatePath);
    // Attaching a name that is missing would make an empty file there; it
    // was looked at just before.
    const std::string attach = "ATTACH DATABASE " + textLiteral(templatePath) + " AS " + kTemplateSchema.toStdString();
    if (const int code = database.ExecuteSQL(attach.c_str()))
        return mendFailure(code, QString::fromUtf8(database.GetLastErr()));
    SchemaQuery query(database);
    const MendPlan plan = planMend(query);
    // The error text is taken before DETACH runs, since the next statement's message could replace
    // it.
    const QString queryError = query.error();
    // The template is detached on every path out of planning, before any result is looked at.
    database.ExecuteSQL(("DETACH DATABASE " + kTemplateSchema.toStdString()).c_str());
    if (query.code() != 0)
        return mendFailure(query.code(), queryError);

    SchemaMend mend;
    if (!plan.irreparable.isEmpty()) {
        mend.result = Irreparable;
        mend.detail = plan.irreparable;
        return mend;
    }
    mend.result = Complete;
    // No statements means the schemas already agree, and detail stays empty.
    if (plan.statements.isEmpty())
        return mend;
    // Unqualified names now land in the user's database: the template is gone.
    if (const int code = database.ExecuteSQL("BEGIN IMMEDIATE"))
        return mendFailure(code, QString::fromUtf8(database.GetLastErr()));
    for (const QString& statement : plan.statements) {
        if (const int code = database.ExecuteSQL(statement.toUtf8().constData())) {
            const QString error = QString::fromUtf8(database.GetLastErr());
            // The error is copied first because ROLLBACK's own message would replace it.
            database.ExecuteSQL("ROLLBACK");
            return mendFailure(code, error);
        }
    }
    if (const int code = database.ExecuteSQL("COMMIT")) {
        const QString error = QString::fromUtf8(database.GetLastErr());
        // A failed COMMIT can leave the transaction open; rolling it back undoes every planned
        // statement, so Failed still means that nothing was changed.
        database.ExecuteSQL("ROLLBACK");
        return mendFailure(code, error);
    }
    // For example, a table notes and a column phone added to contacts give "added table notes,
    // column contacts.phone".
    mend.detail = QStringLiteral("added ") + plan.added.join(QStringLiteral(", "));
    return mend;
}

} // namespace ostrel
