// Signs in as a user, starts the first sync and leaves main() while that sync
// still waits for the backend's reply, as a program closed during sign-in
// does. The program folder comes from KX_PROGRAM_DIR.
// Usage: sync_quit_child <user id>
// Prints "waiting" once the sync has started; exits with 0 when the exit went
// through, 3 when signing in failed.
#include "ContactBook.h"
#include "ISyncService.h"
#include "ProjectManager.h"

#include <QCoreApplication>
#include <QSemaphore>

#include <cstdio>

namespace {

class StartedObserver : public ISyncResultObserver
{
public:
    void onProgress(int percent, const QString&) override
    {
        if (percent == 0)
            started.release();
    }
    void onFinished() override {}

    QSemaphore started;
};

} // namespace

int main(int argc, char** argv)
{
    StartedObserver observer;  // outlives the application object and the sync
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString user = QString::fromLocal8Bit(argv[1]);
    if (!ProjectManager::initialize(user, ProgramOnline) || !ContactBook::initialize(user, ProgramOnline))
        return 3;
    ISyncService* service = createSyncService();
    if (!service->start(user, QStringLiteral("13800000000")))
        return 3;
    service->syncUserInfo(&observer);
    observer.started.acquire();
    std::printf("waiting\n");
    std::fflush(stdout);
    return 0;
}
