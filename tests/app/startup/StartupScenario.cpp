/*
 * Runs one in-process start of the program against its own folders. The constructor redirects
 * XDG_RUNTIME_DIR, clears old logs, installs and announces version 12, and registers
 * runScenarioStart as a pre-routine. The application object's construction then calls startServer,
 * which serves the configuration, writes settings pointing at it and runs the start hook.
 */
#include "StartupScenario.h"

#include "DlgTitleBar.h"
#include "Startup/VequaStartup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// The pre-routine takes no arguments, so the scenario it serves is reached through this pointer.
StartupScenario*& currentScenario()
{
    static StartupScenario* scenario = nullptr;
    return scenario;
}

void runScenarioStart()
{
    // Does nothing once the destructor has cleared the pointer.
    if (StartupScenario* scenario = currentScenario())
        scenario->startServer();
}

} // namespace

StartupScenario::StartupScenario()
    : m_savedRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QDir(m_folder.filePath("log")).removeRecursively();
    install(QStringLiteral("12"));
    announce(QJsonObject{{"version", "12"}});
    currentScenario() = this;
    qAddPreRoutine(runScenarioStart);
}

StartupScenario::~StartupScenario()
{
    currentScenario() = nullptr;
    // A null saved value means the variable was unset, so it is removed rather than set empty.
    if (m_savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
}

void StartupScenario::startServer()
{
    m_http = std::make_unique<TestHttpServer>();
    m_http->setReply("/util/info.php", TestHttpServer::Reply::json(m_configuration));
    m_folder.writeFile("config/settings.ini",
                       "[Server]\nconfigUrl=" + m_http->url(QStringLiteral("/util/info.php")).toUtf8() + "\n");
    QFile::setPermissions(m_folder.filePath("config/settings.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (m_onStart)
        m_onStart();
}

void StartupScenario::announce(const QJsonObject& configuration)
{
    m_configuration = QJsonDocument(configuration).toJson();
    // Without a server yet, the stored text is served once startServer makes one.
    if (m_http)
        m_http->setReply("/util/info.php", TestHttpServer::Reply::json(m_configuration));
}

void StartupScenario::install(const QString& version)
{
    m_folder.writeFile("config/config", QJsonDocument(QJsonObject{{"channel", 1000}, {"version", version}}).toJson());
}

void StartupScenario::whenApplicationStarts(std::function<void()> fn)
{
    m_onStart = std::move(fn);
}

int StartupScenario::run()
{
    // Static, since argv must stay valid as long as the application object made from it.
    static char name[] = "Vequa";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    return runVequa(argc, argv);
}

QStringList StartupScenario::logFiles() const
{
    return QDir(m_folder.filePath("log")).entryList(QDir::Files | QDir::System);
}

QByteArray StartupScenario::logs() const
{
    QByteArray all;
    for (const QFileInfo& file : QDir(m_folder.filePath("log")).entryInfoList(QDir::Files)) {
        QFile log(file.filePath());
        // Symbolic links in the log folder are not read.
        if (!file.isSymLink() && log.open(QIODevice::ReadOnly))
            all += log.readAll();
    }
    return all;
}

void StartupScenario::whenTheFirstDialogShows(std::function<void(QWidget* dialog)> fn)
{
    // Parented to the application, so the timer goes with it if nothing ever shows.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, fn] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->findChild<DlgTitleBar*>()) {
                // Stopped before fn, so fn runs once even if it runs an event loop itself.
                poll->stop();
                fn(window);
                return;
            }
        }
    });
    poll->start(50);
}

void StartupScenario::closeTheFirstDialog()
{
    whenTheFirstDialogShows([](QWidget* dialog) {
        for (DlgTitleBar* bar : dialog->findChildren<DlgTitleBar*>()) {
            // Only the first title bar holding a button named close is clicked.
            if (auto* close = bar->findChild<QPushButton*>(QStringLiteral("close"))) {
                close->click();
                return;
            }
        }
    });
}
