// A program guarded by OnlyOneApplication, started by the single-instance tests.
//   single_instance_helper <server name> [--window]
// Prints "listening" once it is the first instance, and "maximized" when its
// minimised window is brought forward maximised. Ends with 0.
#include "OnlyOneApplication.h"

#include <QEvent>
#include <QWidget>

#include <cstdio>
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
    const bool withWindow = argc > 2 && std::strcmp(argv[2], "--window") == 0;

    OnlyOneApplication app(argc, argv, serverName);
    if (app.isRunning())
        return 0;
    OnlyOneApplication::setInstance(&app);

    QWidget window;
    StateReporter reporter;
    if (withWindow) {
        window.installEventFilter(&reporter);
        window.showMinimized();
        OnlyOneApplication::instance()->m_activationWindow = &window;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}
