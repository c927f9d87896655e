#pragma once

#include "KXUIUtilityGlobal.h"

#include <QApplication>

#include <functional>

class QLocalServer;

// The application object of the system's programs, guarding against a second
// instance. At construction it asks, over a local socket named after the
// server name, whether another instance runs; if none answers it listens under
// that name itself, and a later start then brings the activation window to the
// front. The socket is private to the user: it lives in the user's runtime
// folder and other users' connections are refused.
//
// A running instance also understands the text commands "close" (quit) and
// "live_check" (nothing) sent by a client.
class KXUI_EXPORT OnlyOneApplication : public QApplication
{
    Q_OBJECT
public:
    OnlyOneApplication(int& argc, char** argv, const QString& serverName);

    // True when another instance answered; the caller then ends the program.
    bool isRunning() const;
    // True when this instance listens, so that a later start finds it. False
    // when it runs unguarded (no private runtime folder, or the name could
    // not be taken), which it says on standard error at construction.
    bool isGuarded() const;

    // What "close" does instead of quitting (a program that may refuse to close
    // while it is busy decides for itself). The guard keeps listening. An empty
    // handler restores the default: stop listening and quit.
    void setCloseCommandHandler(std::function<void()> handler);

#ifndef OQTUTILS_BUILD
    static OnlyOneApplication* instance();
    static void setInstance(OnlyOneApplication* application);
#endif

    // The window brought forward when another start is attempted (may be null).
    QWidget* m_activationWindow = nullptr;

private slots:
    void _newLocalConnection();

private:
    void _initLocalConnection();
    void _newLocalServer();
    void _activateWindow();

    bool m_isRunning = false;
    QLocalServer* m_localServer = nullptr;
    QString m_serverName;
    // Where the socket lives (the server name inside the user's runtime folder).
    QString m_socketPath;
    std::function<void()> m_closeCommandHandler;
};
