/*
 * Keeps one running copy per user for a server name through a local socket in the user's runtime
 * folder. The constructor finds the socket path and probes it. If something answers within half a
 * second, the name is printed to stderr as already running and isRunning() turns true; otherwise
 * this copy starts a server at that path. Each later connection from the same user is either a
 * second start, which raises the activation window, or a command, where "close" runs the close
 * handler or, without one, stops the server and quits.
 */
#include "OnlyOneApplication.h"

#include "LocalPeer.h"
#include "UserRuntimeFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QWidget>

#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(lcSingleInstance, "kx.widgets.singleinstance")

constexpr int kConnectWaitMs = 500;
// A connected peer that sends nothing within this time is taken for a second start rather than a
// command sender.
constexpr int kCommandWaitMs = 1000;

#ifndef OQTUTILS_BUILD
OnlyOneApplication*& storedInstance()
{
    // Null until setInstance() stores a pointer; instance() returns whatever was set last.
    static OnlyOneApplication* application = nullptr;
    return application;
}
#endif

} // namespace

OnlyOneApplication::OnlyOneApplication(int& argc, char** argv, const QString& serverName)
    : QApplication(argc, argv)
    , m_serverName(serverName)
{
    m_socketPath = UserRuntimeFolder::socketPath(serverName);
    _initLocalConnection();
}

bool OnlyOneApplication::isRunning() const
{
    return m_isRunning;
}

bool OnlyOneApplication::isGuarded() const
{
    // False when no server was made (no runtime folder, or another copy answered) or when
    // listening failed even after clearing a left-over entry.
    return m_localServer && m_localServer->isListening();
}

#ifndef OQTUTILS_BUILD
OnlyOneApplication* OnlyOneApplication::instance()
{
    return storedInstance();
}

void OnlyOneApplication::setInstance(OnlyOneApplication* application)
{
    storedInstance() = application;
}
#endif

void OnlyOneApplication::setCloseCommandHandler(std::function<void()> handler)
{
    m_closeCommandHandler = std::move(handler);
}

void OnlyOneApplication::_initLocalConnection()
{
    m_isRunning = false;
    if (m_socketPath.isEmpty()) {
        qCDebug(lcSingleInstance) << "no private runtime folder, running without the single-instance guard";
        return;
    }
    QLocalSocket socket;
    socket.connectToServer(m_socketPath, QIODevice::ReadWrite);
    // Any listener answering at the path counts as a running copy; on timeout this copy becomes
    // the server instead.
    if (socket.waitForConnected(kConnectWaitMs)) {
        std::fprintf(stderr, "%s already running.\n", m_serverName.toLocal8Bit().constData());
        std::fflush(stderr);
        m_isRunning = true;
        return;
    }
    _newLocalServer();
}

void OnlyOneApplication::_newLocalServer()
{
    m_localServer = new QLocalServer(this);
    m_localServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_localServer, &QLocalServer::newConnection, this, &OnlyOneApplication::_newLocalConnection);
    if (m_localServer->listen(m_socketPath))
        return;
    // Only an address-in-use failure gets one retry after removing the old entry; any other
    // failure leaves isGuarded() false.
    if (m_localServer->serverError() == QAbstractSocket::AddressInUseError) {
        // Left behind by an instance that ended without cleaning up.
        QLocalServer::removeServer(m_socketPath);
        if (m_localServer->listen(m_socketPath))
            return;
    }
    qCDebug(lcSingleInstance) << "cannot listen at" << m_socketPath << ", running without the single-instance guard:"
                              << m_localServer->errorString();
}

void OnlyOneApplication::_newLocalConnection()
{
    QLocalSocket* socket = m_localServer->nextPendingConnection();
    if (!socket)
        return;
    if (!LocalPeer::isSameUser(socket->socketDescriptor())) {
        qCDebug(lcSingleInstance) << "refused a connection from another user";
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (!socket->waitForReadyRead(kCommandWaitMs)) {
        // A second start only connects and ends.
        delete socket;
        _activateWindow();
        return;
    }
    const QString command = QString(socket->readAll());
    if (command == QLatin1String("close") && m_closeCommandHandler) {
        m_closeCommandHandler();
    } else if (command == QLatin1String("close")) {
        // Without a handler the socket entry is removed before quitting, so a later start does not
        // find a left-over one.
        QLocalServer::removeServer(m_socketPath);
        m_localServer->close();
        qCritical("recevice close command , quit process");
        QCoreApplication::quit();
    }
    // "live_check" and anything else: nothing to do.
}

void OnlyOneApplication::_activateWindow()
{
    if (!m_activationWindow)
        return;
    m_activationWindow->show();
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
    // A minimized window comes back maximized, not at its earlier size.
    if (m_activationWindow->isMinimized())
        m_activationWindow->showMaximized();
}
