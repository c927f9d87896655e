// Cold start of the main program to the main window's first paint, against a
// bare widgets program showing a maximised frame. Each measurement is a fresh
// process (this program started again with --child=...), timed by the parent
// from the start until the child reports its first paint. The program runs
// its whole start (single instance, logging, update check against the sample
// HTTP services, sign-in with the button pressed as soon as the login page
// shows, first synchronisation against the fake backend, the user's services)
// and quits after the paint. The parent prints the median ratio of the rounds
// (--rounds=N, 5 by default).
#include "Startup/VequaStartup.h"

#include "BenchStart.h"
#include "DemoFolder.h"
#include "LoginPageShown.h"
#include "SampleStandIn.h"
#include "Spread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// Reports the first paint of a window of the given class, then quits.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const char* className) : m_className(className) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_reported && event->type() == QEvent::Paint && watched->isWidgetType()
            && std::strcmp(watched->metaObject()->className(), m_className) == 0) {
            m_reported = true;
            std::printf("painted\n");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    const char* m_className;
    bool m_reported = false;
};

// Types the sample account and presses the sign-in button as soon as the
// login page shows.
void signInAtOnce()
{
    whenLoginPageShows([](QWidget* page) { signInOn(page, QStringLiteral("13800010001"), QStringLiteral("sample")); });
}

bool g_programChild = false;

// Runs as soon as the program has made its application object.
void hookProgram()
{
    if (!g_programChild)
        return;
    static FirstPaint watcher("Vequa");
    qApp->installEventFilter(&watcher);
    signInAtOnce();
}
Q_COREAPP_STARTUP_FUNCTION(hookProgram)

int bareChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstPaint watcher("QFrame");
    application.installEventFilter(&watcher);
    QFrame frame;
    frame.showMaximized();
    return application.exec();
}

// Milliseconds from the start of the child until it reports its first paint;
// -1 when it fails.
double measure(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer took;
    took.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray output;
    while (!output.contains("painted\n")) {
        if (took.elapsed() > 60000 || process.state() == QProcess::NotRunning)
            break;
        process.waitForReadyRead(5);
        output += process.readAllStandardOutput();
    }
    const double ms = took.nsecsElapsed() / 1e6;
    process.waitForFinished(30000);
    return output.contains("painted\n") ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 5);
    const int rounds = start.rounds();
    const char* child = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
    }
    if (child && std::strcmp(child, "bare") == 0)
        return bareChild(argc, argv);
    if (child) {
        g_programChild = true;
        int programArgc = 1;
        return runVequa(programArgc, argv);
    }

    QCoreApplication application(argc, argv);
    ::umask(022);
    QTemporaryDir folder;
    if (!kxbench::layOutDemoFolder(QStringLiteral(KX_PROGRAM_DIR), folder.path())) {
        std::fprintf(stderr, "cannot lay out the program folder\n");
        return 1;
    }

    const QString sample = QStringLiteral(KX_SAMPLE_DIR);
    SampleStandIn backend(QStringLiteral(KX_FAKEBACKEND_SERVER),
                    {"--replies", sample + "/backend", "--replies", sample + "/feed", "--program-folder", folder.path()});
    SampleStandIn http(QStringLiteral(KX_SAMPLEHTTP_SERVER), {"--program-folder", folder.path()});
    if (!backend.ready() || !http.ready()) {
        std::fprintf(stderr, "the stand-in servers did not start\n");
        return 1;
    }

    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_PROGRAM_DIR"), folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const double bare = measure({QStringLiteral("--child=bare")}, environment);
        const double program = measure({QStringLiteral("--child=program")}, environment);
        if (bare <= 0 || program <= 0) {
            std::fprintf(stderr, "a measuring process failed\n");
            return 1;
        }
        std::printf("round %d: bare frame %.1f ms, program to its main window %.1f ms\n", round + 1, bare, program);
        ratios.push_back(program / bare);
    }
    const kxbench::Spread<double> spread = kxbench::spreadOf(ratios);
    std::printf("\ncold start to the main window's first paint against a bare maximised frame: median ratio %.2f "
                "(lowest %.2f, highest %.2f; aim <= 2)\n",
                spread.median, spread.lowest, spread.highest);
    return 0;
}
