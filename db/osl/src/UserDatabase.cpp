/*
 * Decides whether a user's database can be used and replaces it if it is damaged. examine seeds
 * the file from the template, opens it, runs SQLite's quick_check, tries a rolled-back write and
 * brings the schema up to the template. It sorts the result into sound, damaged or unusable, and
 * notes read-only for a sound file. prepareUserDatabase calls examine once; only a damaged verdict
 * makes it set the file aside and examine a fresh copy, whose Ready result is reported as Renewed.
 * Write failures are classified by probing the folder itself for the system error.
 */
#include "UserDatabase.h"

#include "DBConnection.h"
#include "DBRecord.h"
#include "FolderNames.h"
#include "SqliteDriver.h"
#include "details/OslLog.h"
#include "details/SchemaMend.h"
#include "details/UserFolder.h"

#include <cerrno>

namespace ostrel {

namespace {

using State = UserDatabaseState;

bool isDamage(int code)
{
    return code == sqlite::kCorrupt || code == sqlite::kNotADatabase;
}

State stateOf(State::Outcome outcome, const QString& detail)
{
    State state;
    state.outcome = outcome;
    state.detail = detail;
    return state;
}

// Why something that had to write in the user's folder failed: the folder
// is tried with a file of its own, since the database's messages ("disk I/O
// error", "unable to open database file") do not tell.
State writeProblem(const QString& userFolder, int code, const QString& detail)
{
    const int failure = UserFolder::writeFailure(UserFolder::base() + userFolder);
    // A full-database code from SQLite means no space even when the folder probe succeeds;
    // otherwise the probe's errno decides, for example EROFS gives NoPermission.
    if (code == sqlite::kFull || failure == ENOSPC || failure == EDQUOT || failure == EFBIG)
        return stateOf(State::NoSpace, detail);
    if (failure == EACCES || failure == EPERM || failure == EROFS)
        return stateOf(State::NoPermission, detail);
    return stateOf(State::Failed, detail);
}

// One look at the database as it lies.
struct Examination
{
    enum Verdict { Sound, Damaged, Unusable };
    Verdict verdict = Sound;
    State problem;   // Unusable: what stands in the way
    QString damage;  // Damaged: what was found
    bool readOnly = false;
};

Examination damaged(const QString& what)
{
    Examination result;
    result.verdict = Examination::Damaged;
    result.damage = what;
    return result;
}

Examination unusable(const State& problem)
{
    Examination result;
    result.verdict = Examination::Unusable;
    result.problem = problem;
    return result;
}

QString lastError(const DBConnection& database)
{
    return QString::fromUtf8(database.GetLastErr());
}

// SQLite's own check of the file's structure: one row "ok" when sound.
Examination checkStructure(DBConnection& database, const QString& userFolder)
{
    DBRecord record;
    const int code = database.ExecuteSQL("PRAGMA quick_check", record);
    if (isDamage(code))
        return damaged(lastError(database));
    if (code != 0)
        return unusable(writeProblem(userFolder, code, lastError(database)));
    QStringList findings;
    for (; !record.IsEOF(); record.MoveNext())
        findings << QString::fromUtf8(record.GetVal(0).GetString());
    // Example: a single row "ok" is sound; rows a, b, c, d give damage "a;b;c"; no rows give "no
    // answer to the check".
    if (findings != QStringList{QStringLiteral("ok")})
        return damaged(findings.isEmpty() ? QStringLiteral("no answer to the check") : findings.mid(0, 3).join(QLatin1Char(';')));
    return Examination();
}

// Whether the file takes a write: a table made and taken back at once.
int writeTrial(DBConnection& database)
{
    // If the transaction cannot start, its code is the answer and no table is tried.
    if (const int code = database.ExecuteSQL("BEGIN IMMEDIATE"))
        return code;
    const int code = database.ExecuteSQL("CREATE TABLE main.kx_write_trial (x)");
    // The trial table is always rolled back, so it never stays; the rollback's own result is
    // ignored and the create's code is returned.
    database.ExecuteSQL("ROLLBACK");
    return code;
}

Examination examine(const QString& userFolder)
{
    const QString path = UserFolder::databasePath(userFolder);
    // These checks come before seeding, so something already lying at the path is reported as
    // damaged and set aside by the caller.
    if (UserFolder::holdsOtherThanFile(path))
        return damaged(QStringLiteral("not a file"));
    if (UserFolder::hasStrayLog(path))
        return damaged(QStringLiteral("the log of an earlier database lies where a new one would go"));
    if (!UserFolder::seed(userFolder))
        return unusable(writeProblem(userFolder, 0, QStringLiteral("the database could not be made from the template")));

    DBConnection database;
    if (const int code = database.Open(userFolder)) {
        if (isDamage(code))
            return damaged(lastError(database));
        return unusable(writeProblem(userFolder, code, QStringLiteral("open failed (%1) %2").arg(code).arg(lastError(database))));
    }
    Examination result = checkStructure(database, userFolder);
    if (result.verdict != Examination::Sound)
        return result;

    const int trial = writeTrial(database);
    if (trial == sqlite::kReadOnly) {
        // Nothing can be added to it either; it is read as it is.
        result.readOnly = true;
        return result;
    }
    // Damage can first show during the write trial, even after quick_check passed.
    if (isDamage(trial))
        return damaged(lastError(database));

    const SchemaMend mend = SchemaMend::run(database, UserFolder::templatePath());
    // An irreparable schema or a damage code counts as damage. A read-only failure marks the file
    // read-only, and any other failure is only logged while the database stays usable.
    if (mend.result == SchemaMend::Irreparable || isDamage(mend.code))
        return damaged(mend.detail);
    if (mend.result == SchemaMend::Failed && mend.code == sqlite::kReadOnly)
        result.readOnly = true;
    else if (mend.result == SchemaMend::Failed)
        qCDebug(lcOsl).noquote() << "user database" << userFolder << "not brought up to the template:" << mend.detail;
    else if (!mend.detail.isEmpty())
        qCCritical(lcOsl).noquote() << "user database" << userFolder << mend.detail;
    return result;
}

State stateOf(const Examination& examination)
{
    // Only non-damaged verdicts reach here; a sound file becomes Ready or ReadOnly with no detail.
    if (examination.verdict == Examination::Unusable)
        return examination.problem;
    return stateOf(examination.readOnly ? State::ReadOnly : State::Ready, QString());
}

} // namespace

UserDatabaseState prepareUserDatabase(const QString& userFolder)
{
    // The name must be a single folder name before any path is built from it.
    if (!ProgramFolder::isSingleFolderName(userFolder))
        return stateOf(State::Failed, QStringLiteral("not a user folder name: ") + userFolder);

    const Examination first = examine(userFolder);
    if (first.verdict != Examination::Damaged) {
        const State state = stateOf(first);
        if (!state.usable())
            qCDebug(lcOsl).noquote() << "user database" << userFolder << "cannot be used:" << state.detail;
        return state;
    }

    const QString path = UserFolder::databasePath(userFolder);
    const QString aside = UserFolder::setAside(path);
    // An empty name means the damaged file could not be moved, so the cause is looked for in the
    // folder.
    if (aside.isEmpty()) {
        State problem = writeProblem(userFolder, 0, QStringLiteral("damaged (%1) and not set aside").arg(first.damage));
        qCDebug(lcOsl).noquote() << "user database" << userFolder << problem.detail;
        return problem;
    }
    qCDebug(lcOsl).noquote() << "user database" << userFolder << "is damaged (" << first.damage
                             << "), kept as" << aside;

    const Examination fresh = examine(userFolder);
    State state = fresh.verdict == Examination::Damaged
        ? stateOf(State::Failed, QStringLiteral("a fresh copy of the template is damaged too: ") + fresh.damage)
        : stateOf(fresh);
    // Example: a fresh copy that examines sound and writable is Ready and is reported as Renewed.
    // A read-only or unusable result keeps its outcome, and setAside still names the kept file.
    if (state.outcome == State::Ready)
        state.outcome = State::Renewed;
    state.setAside = aside;
    if (!state.usable())
        qCDebug(lcOsl).noquote() << "user database" << userFolder << "cannot be made afresh:" << state.detail;
    return state;
}

} // namespace ostrel
