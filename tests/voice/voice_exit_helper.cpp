// Leaves the program while a voice loads ("download") or sounds ("sound"),
// as the main program does: the event loop ends, then the application object
// goes. Exits with 0 when it got that far; a crash or a sanitizer report is
// what the calling test looks for.
#include "AmrFixtures.h"
#include "KXVoice.h"
#include "ScopedTempLocation.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool whileSounding = argc > 1 && std::strcmp(argv[1], "sound") == 0;

    QTemporaryDir scratch;
    ScopedTempLocation redirect(scratch.path());
    TempProgramFolder program;
    TestHttpServer server;
    program.writeFile(QStringLiteral("config/settings.ini"),
                      QStringLiteral("[ObjectStore]\nBucketAddress=%1\n").arg(server.url(QStringLiteral("/bucket"))).toUtf8());
    TestHttpServer::FileRoute route;
    route.content = AmrFixtures::toneFile(250); // five seconds
    if (!whileSounding)
        route.stallAfter = 100; // the download never ends
    server.serveFile("/bucket/voice/exit.amr", route);

    auto* voice = new KXVoice(nullptr);
    voice->setUrl(QStringLiteral("voice/exit.amr"), 5);
    voice->show();
    QTest::mouseClick(voice, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));

    const QString wav = scratch.path() + QStringLiteral("/kx-temp-%1/exit.wav").arg(getuid());
    const bool started = whileSounding
        ? waitUntil([&] { return QFileInfo::exists(wav); }, 10000)
        : server.waitForRequests(1, 10000);
    if (!started) {
        std::fprintf(stderr, "the voice did not start\n");
        return 2;
    }
    QTimer::singleShot(200, &application, &QCoreApplication::quit);
    application.exec();
    delete voice;
    return 0;
}
