/*
 * Prepares what the task page benchmarks need: `layOut` copies the database template, drivers,
 * style sheet and task types from the built program into a folder and writes the backend's address
 * there, `useStyle` applies that folder's style sheet, and `signIn` starts the user's session and
 * waits for the backend. `signIn` and `useStyle` read `ProgramFolder::path()`, so the caller sets
 * it to the laid-out folder first.
 */
#include "TaskBenchSetup.h"

#include "FakeBackend.h"

#include "IDVNPrjTaskStorager.h"
#include "ProgramFolder.h"
#include "ProjectManager.h"
#include "Session/UserSession.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

namespace taskbench {

const char kUser[] = "91001";

namespace {

bool copyBuilt(const QDir& built, const QDir& root, const QString& name)
{
    // `QFile::copy` creates no folders and will not overwrite an existing file, so the parent
    // folder is made first.
    root.mkpath(QFileInfo(root.filePath(name)).path());
    return QFile::copy(built.filePath(name), root.filePath(name));
}

} // namespace

bool layOut(const QString& folder, const fake::FakeBackend& backend)
{
    ::umask(022);
    const QDir built(QStringLiteral(KX_PROGRAM_DIR));
    const QDir root(folder);
    bool ready = copyBuilt(built, root, QStringLiteral("UserData/data_template.db"));
    // Once one copy fails, `ready` stays false and later copies are skipped.
    for (const QString& name : QDir(built.filePath(QStringLiteral("DBDrivers"))).entryList(QDir::Files))
        ready = ready && copyBuilt(built, root, QStringLiteral("DBDrivers/") + name);
    for (const char* file : {"qss/default.qss", "resources/combox/f_task_type"})
        ready = ready && copyBuilt(built, root, QString::fromLatin1(file));
    return ready && backend.writeClientConfig(folder);
}

void useStyle()
{
    QFile style(ProgramFolder::path() + QStringLiteral("/qss/default.qss"));
    if (style.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
}

bool runSql(const QString& database, const QString& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(database).constData(), &db) == SQLITE_OK
              && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed whatever the outcome, since a failed open can still leave a handle.
    sqlite3_close(db);
    return ok;
}

QString databaseOf(const QString& folder)
{
    return folder + QStringLiteral("/UserData/%1/data.db").arg(QLatin1String(kUser));
}

bool signIn()
{
    if (!UserSession::instance().initialize(QString::fromLatin1(kUser)))
        return false;
    QElapsedTimer waited;
    waited.start();
    // Polls for a task that does not exist; a result of 2 shows the backend has answered. The loop
    // keeps events flowing 100 ms at a time and gives up after 20 s.
    for (;;) {
        IDVNPrjTask* none = nullptr;
        if (ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK)->getTask(QStringLiteral("none"), none) == 2)
            break;
        if (waited.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    // Gives the user's own row a name and phone, replacing any stored one.
    return runSql(databaseOf(ProgramFolder::path()),
                  QStringLiteral("insert or replace into tb_users (f_uin, f_name, f_phone) "
                                 "values ('%1', '王工', '13700000000')")
                      .arg(QLatin1String(kUser)));
}

} // namespace taskbench
