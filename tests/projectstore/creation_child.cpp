// Signs in, reads the task's work flow as the task view shows it, sends one
// work report as the work report dialog does, signs out, and prints what
// became of the report: "Made", "Refused" or "Unknown". The program folder
// comes from KX_PROGRAM_DIR.
// Usage: projectstore_creation_child <user> <task> <text>
// The restart test runs it once for each start of the program.
#include "IDVNPrjTaskStorager.h"
#include "ProjectManager.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString user = QString::fromLocal8Bit(argv[1]);
    if (!ProjectManager::initialize(user, ProgramOnline))
        return 1;
    IDVNPrjTaskStorager* tasks = ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
    const QString task = QString::fromLocal8Bit(argv[2]);
    // The work flow shows nothing when the read fails.
    std::vector<pb_prj_t_task_report> flow;
    tasks->getTaskReports(task, 1, 100, flow);
    pb_req_t_task_report report;
    report.mutable_f_sponsor()->set_f_uin(user.toUInt());
    report.set_f_content(argv[3]);
    report.set_f_content_type(1);
    const Creation made = tasks->addTaskReport(task, report);
    ProjectManager::unInitialize();
    const char* const names[] = {"Made", "Refused", "Unknown"};
    std::printf("%s\n", names[int(made)]);
    return 0;
}
