#include "OslTestFolder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <sqlite3.h>

OslTestFolder::OslTestFolder()
{
    if (!m_folder.isValid())
        return;
    const QDir drivers(QDir(TempProgramFolder::buildProgramFolder()).filePath(QStringLiteral("DBDrivers")));
    bool copied = drivers.exists(QStringLiteral("DBDrivers.ini"));
    for (const QString& name : drivers.entryList(QDir::Files))
        copied = copied && m_folder.copyFromBuild(QStringLiteral("DBDrivers/") + name);
    m_ready = copied && m_folder.copyFromBuild(QStringLiteral("UserData/data_template.db"));
}

QString OslTestFolder::userFolder(const QString& user) const
{
    return m_folder.filePath(QStringLiteral("UserData/") + user);
}

QString OslTestFolder::databasePath(const QString& user) const
{
    return userFolder(user) + QStringLiteral("/data.db");
}

void OslTestFolder::removeDriverList() const
{
    QFile::remove(m_folder.filePath(QStringLiteral("DBDrivers/DBDrivers.ini")));
}

namespace {

QStringList& debugLines()
{
    static QStringList lines;
    return lines;
}

// The logging category of each line of debugLines().
QStringList& debugCategories()
{
    static QStringList categories;
    return categories;
}

QMutex& debugLinesMutex()
{
    static QMutex mutex;
    return mutex;
}

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void collectMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&debugLinesMutex());
        debugLines() << message;
        debugCategories() << QString::fromLatin1(context.category ? context.category : "");
    }
    if (previousHandler())
        previousHandler()(type, context, message);
}

} // namespace

DebugLog::DebugLog()
{
    {
        QMutexLocker lock(&debugLinesMutex());
        debugLines().clear();
        debugCategories().clear();
    }
    previousHandler() = qInstallMessageHandler(collectMessage);
}

DebugLog::~DebugLog()
{
    qInstallMessageHandler(previousHandler());
    QMutexLocker lock(&debugLinesMutex());
    debugLines().clear();
    debugCategories().clear();
}

QStringList DebugLog::lines() const
{
    QMutexLocker lock(&debugLinesMutex());
    return debugLines();
}

bool DebugLog::contains(const QString& text) const
{
    for (const QString& line : lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

QString DebugLog::categoryOf(const QString& text) const
{
    QMutexLocker lock(&debugLinesMutex());
    for (int i = 0; i < debugLines().size(); ++i) {
        if (debugLines().at(i).contains(text))
            return debugCategories().at(i);
    }
    return QString();
}

QStringList sqliteRows(const QString& databasePath, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return {QStringLiteral("ERROR: ") + message};
    }
    sqlite3_busy_timeout(db, 5000);
    QStringList rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        rows << QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return rows;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            if (sqlite3_column_type(statement, i) == SQLITE_NULL)
                cells << QStringLiteral("NULL");
            else
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    if (step != SQLITE_DONE)
        rows << QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

QString sqliteValue(const QString& databasePath, const QString& sql)
{
    const QStringList rows = sqliteRows(databasePath, sql);
    return rows.isEmpty() ? QString() : rows.first();
}

HeldDatabase::HeldDatabase(const QString& databasePath)
{
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(m_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    sqlite3_close(m_db);
    m_db = nullptr;
}

HeldDatabase::~HeldDatabase()
{
    release();
}

bool HeldDatabase::isHeld() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_db != nullptr;
}

void HeldDatabase::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db)
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
}

namespace {

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

} // namespace

int sqliteWalCommits(const QString& databasePath)
{
    // The log: a 32-byte header (page size at 8, salts at 16 and 20), then
    // frames of a 24-byte header (the database size after a commit at 4, 0
    // in other frames; the salts again at 8 and 12) and one page. Frames left
    // from an earlier round of the log carry other salts and end the count.
    QFile wal(databasePath + QStringLiteral("-wal"));
    if (!wal.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray log = wal.readAll();
    constexpr int kHeader = 32;
    constexpr int kFrameHeader = 24;
    if (log.size() < kHeader)
        return 0;
    const qint64 frame = kFrameHeader + qint64(bigEndian32(log, 8));
    const quint32 salt1 = bigEndian32(log, 16);
    const quint32 salt2 = bigEndian32(log, 20);
    int commits = 0;
    for (qint64 at = kHeader; at + frame <= log.size(); at += frame) {
        if (bigEndian32(log, int(at) + 8) != salt1 || bigEndian32(log, int(at) + 12) != salt2)
            break;
        if (bigEndian32(log, int(at) + 4) != 0)
            ++commits;
    }
    return commits;
}
