#pragma once

// For a target whose input ends in the user's local database: a program
// folder in memory (below the memory file system where there is one) with
// what the database needs, as the program folder has it: the SQLite driver in
// DBDrivers/ with DBDrivers.ini, and UserData/data_template.db. Made the
// program folder (ProgramFolder::setPath) for the whole run; each user's
// database starts as a copy of the template when it is first opened. Needs
// kx_fuzz_database.

#include "FuzzInput.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

class FuzzDatabaseFolder
{
public:
    explicit FuzzDatabaseFolder(const QString& name)
        : m_folder(FuzzInput::scratchFolderTemplate(name))
    {
        const QDir folder(m_folder.path());
        QFile list(folder.filePath(QStringLiteral("DBDrivers/DBDrivers.ini")));
        m_ready = m_folder.isValid() && folder.mkpath(QStringLiteral("DBDrivers")) && folder.mkpath(QStringLiteral("UserData"))
                  && QFile::link(QStringLiteral(KX_FUZZ_SQLITE_DRIVER), folder.filePath(QStringLiteral("DBDrivers/kxsqlite.so")))
                  && QFile::copy(QStringLiteral(KX_FUZZ_DATABASE_TEMPLATE),
                                 folder.filePath(QStringLiteral("UserData/data_template.db")))
                  && list.open(QIODevice::WriteOnly) && list.write("[Drivers]\nsqlite=kxsqlite.so\n") > 0;
        list.close();
        if (m_ready)
            ProgramFolder::setPath(m_folder.path());
    }

    ~FuzzDatabaseFolder()
    {
        if (m_reader)
            sqlite3_close(m_reader);
    }

    bool isReady() const { return m_ready; }

    QString databasePath(const QString& user) const
    {
        return m_folder.filePath(QStringLiteral("UserData/") + user + QStringLiteral("/data.db"));
    }

    // The rows of a query on the user's database, read with SQLite itself
    // (not through the code under test), each as its cells' SQL literals
    // (quote()) joined with '|'; an error as one entry "ERROR: <message>".
    QStringList rows(const QString& user, const QString& query)
    {
        if (!m_reader && sqlite3_open_v2(QFile::encodeName(databasePath(user)).constData(), &m_reader,
                                         SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return {QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(m_reader))};
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_reader, query.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(m_reader))};
        QStringList rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            rows << cells.join(QLatin1Char('|'));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    // "select quote(a), quote(b), ... from table order by key": every column
    // of the table, as the user's database has it.
    QString everyColumn(const QString& user, const QString& table, const QString& key)
    {
        QStringList columns;
        for (const QString& row : rows(user, QStringLiteral("select name from pragma_table_info('%1')").arg(table)))
            columns << QStringLiteral("quote(%1)").arg(row);
        return QStringLiteral("select %1 from %2 order by %3").arg(columns.join(QLatin1String(", ")), table, key);
    }

private:
    QTemporaryDir m_folder; // removed with its files when the run ends (libFuzzer ends it with exit())
    bool m_ready = false;
    sqlite3* m_reader = nullptr;
};
