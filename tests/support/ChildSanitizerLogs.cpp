#include "ChildSanitizerLogs.h"

#include "WaitUntil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// How long finish() waits for children that still run.
constexpr int kChildrenEndMs = 20000;

const char* const kOptionVariables[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};

QString& reportFolder()
{
    static QString folder;
    return folder;
}

// The sanitizers write "<log_path>.<pid>".
QByteArray logPathOption()
{
    return "log_path=" + QFile::encodeName(reportFolder() + QStringLiteral("/report"));
}

QStringList reportFiles()
{
    return QDir(reportFolder()).entryList({QStringLiteral("report.*")}, QDir::Files, QDir::Name);
}

// What fails the program: an error of the address or leak sanitizer, or
// undefined behaviour.
bool isReport(const QByteArray& text)
{
    return text.contains("ERROR: ") || text.contains("runtime error:");
}

struct Seen
{
    QSet<QString> files;
    int reports = 0;
};

Seen& seen()
{
    static Seen state;
    return state;
}

// Prints the reports not shown yet, saying when they turned up. A file
// without a report (the list of suppressions used) is passed over.
void showNewReports(const char* when)
{
    for (const QString& name : reportFiles()) {
        if (seen().files.contains(name))
            continue;
        seen().files.insert(name);
        QFile file(QDir(reportFolder()).filePath(name));
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (!isReport(text))
            continue;
        ++seen().reports;
        std::fprintf(stderr, "\n[sanitizer] report of a child process (%s) %s:\n%s\n", qPrintable(name), when,
                     text.constData());
    }
    std::fflush(stderr);
}

// Our children (and theirs, detached or not) that still run: every process
// whose environment carries our log path, this one aside.
QStringList childrenRunning()
{
    const QByteArray marker = logPathOption();
    const QString self = QString::number(::getpid());
    QStringList running;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.toInt() <= 0)
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().contains(marker))
            running << pid;
    }
    return running;
}

class ReportListener : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        const QByteArray when = QByteArray("by the end of ") + test.test_suite_name() + '.' + test.name();
        showNewReports(when.constData());
    }
};

} // namespace

namespace ChildSanitizerLogs {

void install()
{
    if (!kSanitized)
        return;
    reportFolder() = QDir::current().absoluteFilePath(QStringLiteral("sanitizer-children"));
    QDir(reportFolder()).removeRecursively();
    QDir().mkpath(reportFolder());
    for (const char* variable : kOptionVariables) {
        QByteArray options = qgetenv(variable);
        if (!options.isEmpty())
            options += ':';
        qputenv(variable, options + logPathOption());
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReportListener);
}

int finish(int result)
{
    if (!kSanitized)
        return result;
    if (!waitUntil([] { return childrenRunning().isEmpty(); }, kChildrenEndMs))
        std::fprintf(stderr, "[sanitizer] child processes still running after %d ms: %s\n", kChildrenEndMs,
                     qPrintable(childrenRunning().join(QLatin1Char(' '))));
    showNewReports("after the last test");
    if (seen().reports == 0)
        return result;
    std::fprintf(stderr, "[sanitizer] %d report(s) of child processes in %s\n", seen().reports,
                 qPrintable(reportFolder()));
    return 1;
}

} // namespace ChildSanitizerLogs
