#pragma once

// A temporary program folder with what a user's database needs: the built
// SQLite driver in DBDrivers/ and UserData/data_template.db. Rows are checked
// by reading the file back with SQLite directly, not through the code under test.

#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <mutex>

struct sqlite3;

class OslTestFolder
{
public:
    OslTestFolder();

    // False when the build lacks the driver or the template.
    bool isReady() const { return m_ready; }
    const TempProgramFolder& folder() const { return m_folder; }

    QString userFolder(const QString& user) const;
    QString databasePath(const QString& user) const;
    // Removes DBDrivers/DBDrivers.ini (no driver can be found then).
    void removeDriverList() const;

private:
    TempProgramFolder m_folder;
    bool m_ready = false;
};

// Collects the Qt messages written while it lives, from any thread.
class DebugLog
{
public:
    DebugLog();
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    QStringList lines() const;
    bool contains(const QString& text) const;
    // The logging category of the first line that contains text ("" if none).
    QString categoryOf(const QString& text) const;
};

// Runs SQL on a database file and returns each row as its cells joined with
// '|' (NULL as "NULL"). An error gives one entry "ERROR: <message>".
QStringList sqliteRows(const QString& databasePath, const QString& sql);
// The single value of a one-row, one-column query ("" when there is none).
QString sqliteValue(const QString& databasePath, const QString& sql);
// How many commits the database's write-ahead log holds since it last began
// anew (0 when there is none): each commit of a WAL database writes one
// frame marked as its last. Read while the database stays open elsewhere, a
// growing count is the commits made meanwhile (the log begins anew only after
// a checkpoint, some thousand pages on).
int sqliteWalCommits(const QString& databasePath);

// Holds a database file as another program holding its lock would: while it
// is held, no other connection opens, reads or writes it (each waits for its
// busy time-out). Let go by release(), from any thread, or when it goes.
class HeldDatabase
{
public:
    explicit HeldDatabase(const QString& databasePath);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    bool isHeld() const;
    void release();

private:
    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

// A test with the database of user "10001" open on a connection of type
// Connection (DBConnection or ORMSession).
template <class Connection>
class OpenDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isReady()) << "the build has no SQLite driver or template";
        ASSERT_EQ(m_db.Open("10001"), 0) << m_db.GetLastErr();
        m_path = m_folder.databasePath("10001");
    }

    QStringList rows(const char* sql) const { return sqliteRows(m_path, sql); }

    OslTestFolder m_folder;
    Connection m_db;
    QString m_path;
};
