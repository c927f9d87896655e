// Signs in as the program does (the project data, then the address book),
// reads the task's work flow as the task view shows it, sends each
// work report as the work report dialog does, one after another, signs out,
// and prints what became of each report on a line of its own: "Made",
// "Refused" or "Unknown". Without a text it only shows the work flow and
// prints "Shown" (or "Not shown" when its read failed). The program folder
// comes from KX_PROGRAM_DIR.
// Usage: projectstore_creation_child [--wait] <user> <task> [<text>...]
// With --wait it waits for a line on its input after each report, and after
// the last one before it signs out, so that its database can be read from
// outside meanwhile and the program killed; SIGTERM or SIGINT while it waits
// end it the way the program ends (it signs out).
// The restart tests run it once for each start of the program.
#include "ContactBook.h"
#include "IDVNPrjTaskStorager.h"
#include "ProjectManager.h"
#include "StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

// Runs the event loop until a line comes on the input (true) or a stop signal
// or the input's end does (false).
bool waitForLine(QCoreApplication& app)
{
    if (stopSignalCame())
        return false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    bool line = false;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        const ssize_t read = ::read(STDIN_FILENO, &byte, 1);
        if (read == 1 && byte != '\n')
            return;
        line = read == 1;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return line && !stopSignalCame();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool waits = !arguments.isEmpty() && arguments.front() == QLatin1String("--wait");
    if (waits) {
        arguments.removeFirst();
        if (!quitOnStopSignals(app))
            return 3;
    }
    if (arguments.size() < 2)
        return 2;
    const QString user = arguments.takeFirst();
    const QString task = arguments.takeFirst();
    if (!ProjectManager::initialize(user, ProgramOnline))
        return 1;
    // The address book opens a connection of its own to the same database.
    if (!ContactBook::initialize(user, ProgramOnline))
        return 1;
    IDVNPrjTaskStorager* tasks = ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
    // The work flow shows nothing when the read fails.
    std::vector<pb_prj_t_task_report> flow;
    const bool shown = tasks->getTaskReports(task, 1, 100, flow);
    if (arguments.isEmpty())
        std::printf("%s\n", shown ? "Shown" : "Not shown");
    for (const QString& text : arguments) {
        pb_req_t_task_report report;
        report.mutable_f_sponsor()->set_f_uin(user.toUInt());
        report.set_f_content(text.toStdString());
        report.set_f_content_type(1);
        const Creation made = tasks->addTaskReport(task, report);
        const char* const names[] = {"Made", "Refused", "Unknown"};
        std::printf("%s\n", names[int(made)]);
        std::fflush(stdout);
        if (waits && !waitForLine(app))
            break;
    }
    ContactBook::unInitilize();
    ProjectManager::unInitialize();
    return 0;
}
