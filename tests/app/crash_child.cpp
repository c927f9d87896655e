// A program that crashes on purpose, with the program's crash reports on:
//   crash_child <program folder> <reporter> <how>
// how: segv-ui (a bad write on the user-interface thread), segv-worker (on
// another thread), segv-two (a second thread faults while the first one's
// report is being written), abort, terminate (an exception nobody catches).
#include "Crash/CrashReport.h"

#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

void badWrite()
{
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Whether folder holds any entry (the crash report once it has been opened).
bool hasEntry(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QCoreApplication application(argc, argv);
    ProgramFolder::setPath(QString::fromLocal8Bit(argv[1]));
    if (!installCrashReport(QString::fromLocal8Bit(argv[2])))
        return 3;
    const QByteArray how = argv[3];
    QTimer::singleShot(0, [how] {
        if (how == "segv-ui")
            badWrite();
        else if (how == "segv-worker")
            std::thread(badWrite).join();
        else if (how == "segv-two") {
            const std::string dump = QFile::encodeName(ProgramFolder::path() + QStringLiteral("/dump")).toStdString();
            std::thread([dump] {
                while (!hasEntry(dump)) {
                }
                badWrite();
            }).detach();
            badWrite();
        } else if (how == "abort")
            std::abort();
        else if (how == "terminate")
            std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
    });
    QTimer::singleShot(5000, &application, [] { QCoreApplication::exit(4); });
    return application.exec();
}
