#pragma once

// One start of the program, in this process, the way a user starts it: a
// program folder of its own, a runtime folder of its own (so the
// single-instance socket is this test's alone), and the remote configuration
// served by a local HTTP server, which the program reaches through its
// settings ("configUrl" in the group "Server"). The server's thread needs the
// application object, which the start makes: the server starts with it.
#include "SocketFolder.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

class QWidget;

#include <functional>
#include <memory>

class StartupScenario
{
public:
    StartupScenario();
    ~StartupScenario();

    StartupScenario(const StartupScenario&) = delete;
    StartupScenario& operator=(const StartupScenario&) = delete;

    TempProgramFolder& folder() { return m_folder; }
    // The server, once the start has made the application object.
    TestHttpServer& http() { return *m_http; }
    // The runtime folder where the single-instance socket lives.
    QString runtimeFolder() const { return m_runtime.path(); }

    // The remote configuration the server hands out.
    void announce(const QJsonObject& configuration);
    // The installed version ("version" of config/config).
    void install(const QString& version);

    // Runs fn once the application object exists, before the start goes on.
    void whenApplicationStarts(std::function<void()> fn);

    // The program's start, with its exit code.
    int run();
    // Called by the application object's constructor: starts the server and
    // points the settings at it, then runs the function given above.
    void startServer();

    // Every log file's contents (empty when none was written).
    QByteArray logs() const;
    QStringList logFiles() const;

    // Runs fn with the first window with a title bar that shows (the login
    // dialog): call it once the application object exists.
    static void whenTheFirstDialogShows(std::function<void(QWidget* dialog)> fn);
    // Clicks that window's close button.
    static void closeTheFirstDialog();

private:
    SocketFolder m_runtime;
    TempProgramFolder m_folder;
    std::unique_ptr<TestHttpServer> m_http;
    QByteArray m_configuration;
    std::function<void()> m_onStart;
    QByteArray m_savedRuntime;
};
