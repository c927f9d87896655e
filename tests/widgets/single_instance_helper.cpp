// A program guarded by OnlyOneApplication, started by the single-instance tests
// (and as a stand-in main program by the updater's tests).
//   single_instance_helper <server name> [--window] [--keep-on-close] [--linger <ms>]
// Prints "listening" once it is the first instance, and "maximized" when its
// minimised window is brought forward maximised. --keep-on-close hands "close"
// to a handler that prints "close refused" and keeps running; --linger waits
// that long after the event loop has ended before the program exits. Ends
// with 0.
#include "OnlyOneApplication.h"

#include <QEvent>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class StateReporter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowState() & Qt::WindowMaximized) {
                std::printf("maximized\n");
                std::fflush(stdout);
            }
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString serverName = QString::fromLocal8Bit(argv[1]);
    bool withWindow = false;
    bool keepOnClose = false;
    int lingerMs = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            withWindow = true;
        else if (std::strcmp(argv[i], "--keep-on-close") == 0)
            keepOnClose = true;
        else if (std::strcmp(argv[i], "--linger") == 0 && i + 1 < argc)
            lingerMs = std::atoi(argv[++i]);
    }

    OnlyOneApplication app(argc, argv, serverName);
    if (app.isRunning())
        return 0;
    OnlyOneApplication::setInstance(&app);
    if (keepOnClose) {
        app.setCloseCommandHandler([] {
            std::printf("close refused\n");
            std::fflush(stdout);
        });
    }

    QWidget window;
    StateReporter reporter;
    if (withWindow) {
        window.installEventFilter(&reporter);
        window.showMinimized();
        OnlyOneApplication::instance()->m_activationWindow = &window;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    const int code = app.exec();
    if (lingerMs > 0)
        QThread::msleep(lingerMs);
    return code;
}
