// The whole program in this process, as a user meets it, against the sample
// stand-ins: the login dialog, the account typed in and "登录" pressed, the
// maximised main window "Kexon" with the sample user's projects, a search, the
// options, and the quit through the tray. Screenshots of each step go to
// <build>/screenshots/ (under Xvfb when the machine has it).
#include "Startup/VequaStartup.h"

#include "Close/KXTray.h"
#include "MainWindow/Vequa.h"
#include "OslTestFolder.h"
#include "SampleStandIns.h"
#include "Settings/SettingsDialog.h"
#include "TitleBar/VQTitlebar.h"

#include "ComboxItemValueWidget.h"
#include "SearchWdt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSettings>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString screenshotFolder()
{
    const QByteArray build = qgetenv("KX_TEST_BINARY_DIR");
    const QString folder = (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build))
                           + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

void save(QWidget* window, const char* name)
{
    const QString path = screenshotFolder() + QStringLiteral("/end_to_end_%1.png").arg(QLatin1String(name));
    std::printf("screenshot: %s\n", qPrintable(path));
    EXPECT_TRUE(window->grab().save(path)) << name;
}

// Every Chinese text the steps look at must be drawable in the font shown.
void expectDrawable(const QWidget* widget, const QString& text)
{
    const QFontMetrics metrics(widget->font());
    for (const QChar c : text)
        EXPECT_TRUE(metrics.inFont(c)) << "the font cannot draw " << QString(c).toStdString() << " of "
                                       << text.toStdString();
}

template <class T>
T* visibleChild(const QString& name = QString())
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* self = qobject_cast<T*>(window); self && (name.isEmpty() || window->objectName() == name))
            return self;
        for (T* child : window->findChildren<T*>(name))
            if (child->isVisible())
                return child;
    }
    return nullptr;
}

// One step after another, each when its condition holds; fails the test and
// quits when a step waits too long.
class Script : public QObject
{
public:
    struct Step
    {
        const char* name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit Script(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(20);
        m_clock.start();
    }

    bool finished() const { return m_next == m_steps.size(); }

private:
    void poll()
    {
        if (finished())
            return m_poll.stop();
        Step& step = m_steps[m_next];
        if (step.ready()) {
            ++m_next;
            m_clock.restart();
            step.act();
        } else if (m_clock.elapsed() > 20000) {
            ADD_FAILURE() << "waited too long for: " << step.name;
            m_poll.stop();
            QCoreApplication::exit(99);
        }
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

std::unique_ptr<Script> g_script;

Vequa* mainWindow()
{
    return visibleChild<Vequa>();
}

void startScript()
{
    QElapsedTimer* settle = new QElapsedTimer;
    g_script = std::make_unique<Script>(std::vector<Script::Step>{
        {"the login page",
         [] { return visibleChild<QWidget>(QStringLiteral("OLoginWidget")) != nullptr; },
         [] {
             QWidget* page = visibleChild<QWidget>(QStringLiteral("OLoginWidget"));
             page->findChild<ComboxItemValueWidget*>()->setCurrentText(QStringLiteral("13800010001"));
             page->findChild<QLineEdit*>(QStringLiteral("lineEditPassWord"))->setText(QStringLiteral("sample"));
             save(page->window(), "sign_in");
             for (QPushButton* button : page->findChildren<QPushButton*>())
                 if (button->text() == QStringLiteral("登录")) {
                     expectDrawable(button, button->text());
                     return button->click();
                 }
             ADD_FAILURE() << "no sign-in button";
         }},
        {"the main window",
         [] { return mainWindow() && mainWindow()->isMaximized(); },
         [settle] {
             Vequa* window = mainWindow();
             EXPECT_EQ(window->windowTitle(), QStringLiteral("Kexon"));
             // A bare X server has no window manager to carry out the
             // maximising; the test does what one would.
             const QRect screen = window->screen()->availableGeometry();
             if (window->geometry() != screen)
                 window->setGeometry(screen);
             settle->start();
         }},
        {"the home page painted", [settle] { return settle->elapsed() > 500; },
         [] {
             Vequa* window = mainWindow();
             auto* name = window->titleBar()->findChild<QLabel*>(QStringLiteral("VQTitlebar_m_userName"));
             EXPECT_EQ(name->text(), QStringLiteral("王工"));
             expectDrawable(name, name->text());
             save(window, "home");
             auto* search = window->findChild<SearchWdt*>();
             ASSERT_NE(search, nullptr);
             QLineEdit* field = nullptr;
             for (QLineEdit* edit : window->findChildren<QLineEdit*>())
                 if (edit->isVisible() && edit->geometry().intersects(search->geometry()))
                     field = edit;
             ASSERT_NE(field, nullptr);
             field->setText(QStringLiteral("滨江"));
         }},
        {"the search results",
         [] {
             auto* list = visibleChild<QListWidget>();
             return list && list->count() >= 2;
         },
         [settle] {
             save(mainWindow(), "search");
             settle->start();
             QTimer::singleShot(0, mainWindow()->titleBar(), [] { mainWindow()->titleBar()->onOptions(); });
         }},
        {"the options", [] { return visibleChild<SettingsDialog>() != nullptr; },
         [] {
             SettingsDialog* dialog = visibleChild<SettingsDialog>();
             QTimer::singleShot(300, dialog, [dialog] {
                 save(dialog, "options");
                 expectDrawable(dialog, QStringLiteral("开机自动启动自动检测更新确定"));
                 dialog->reject();
             });
         }},
        {"back to the main window", [] { return visibleChild<SettingsDialog>() == nullptr && mainWindow(); },
         [] { mainWindow()->tray()->quitAction()->trigger(); }},
    });
}

bool g_scripted = false;
void hookProgram()
{
    if (g_scripted)
        startScript();
}
Q_COREAPP_STARTUP_FUNCTION(hookProgram)

// Every address the demo configuration names that is not 127.0.0.1: the
// server configuration ("config/kexon": hosts and addresses) and the
// program's settings (the remote configuration, the object store).
QStringList nonLoopbackAddresses(const QString& folder)
{
    QStringList found;
    const auto check = [&found](const QString& where, const QString& value) {
        const QUrl url(value);
        const QString host = url.isValid() && !url.scheme().isEmpty() ? url.host() : value;
        if (host != QLatin1String("127.0.0.1"))
            found << QStringLiteral("%1: %2").arg(where, value);
    };
    std::function<void(const QString&, const QJsonValue&)> walk = [&](const QString& where, const QJsonValue& value) {
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                walk(where + QLatin1Char('/') + it.key(), it.value());
        } else if (value.isArray()) {
            for (const QJsonValue& item : value.toArray())
                walk(where, item);
        } else if (value.isString()) {
            const QString text = value.toString();
            if (where.endsWith(QLatin1String("/ip")) || text.contains(QLatin1String("://")))
                check(where, text);
        }
    };
    QFile kexon(folder + QStringLiteral("/config/kexon"));
    if (!kexon.open(QIODevice::ReadOnly))
        return {QStringLiteral("no config/kexon")};
    walk(QStringLiteral("kexon"), QJsonDocument::fromJson(kexon.readAll()).object());
    QSettings settings(folder + QStringLiteral("/config/settings.ini"), QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        const QString text = settings.value(key).toString();
        if (key.endsWith(QLatin1String("Endpoint")) || text.contains(QLatin1String("://")))
            check(key, text);
    }
    return found;
}

// Run by ctest in a network namespace of its own: nothing but loopback there.
void reportNetwork()
{
    if (qgetenv("KX_LOOPBACK_ONLY") != "1") {
        std::printf("loopback only: not isolated; the stand-ins listen on 127.0.0.1 only\n");
        return;
    }
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        if (face.flags().testFlag(QNetworkInterface::IsUp))
            EXPECT_TRUE(face.flags().testFlag(QNetworkInterface::IsLoopBack)) << face.name().toStdString();
    }
    std::printf("loopback only: isolated in a network namespace with loopback alone\n");
}

QByteArray logs(const QString& folder)
{
    QByteArray all;
    QDirIterator files(folder + QStringLiteral("/log"), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

TEST(EndToEnd, SignInSearchOptionsAndQuitThroughTheTray)
{
    OslTestFolder layout;
    ASSERT_TRUE(layout.isReady()) << "the build has no SQLite driver or database template";
    const TempProgramFolder& folder = layout.folder();
    ASSERT_TRUE(folder.writeFile(QStringLiteral("config/config"), R"({"channel": 1000, "version": "7"})"));
    for (const char* file : {"qss/default.qss", "resources/combox/closePolicy", "script/home/HomeFrame.js",
                             "script/home/ProjectListView.js"})
        folder.copyFromBuild(QString::fromLatin1(file));
    QFile::setPermissions(folder.path() + QStringLiteral("/script"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    reportNetwork();
    SampleServers servers(folder.path());
    ASSERT_TRUE(servers.ready());
    EXPECT_EQ(nonLoopbackAddresses(folder.path()), QStringList());

    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    g_scripted = true;
    int argc = 1;
    char name[] = "tst_app_end_to_end";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(runVequa(argc, argv), 0);
    ASSERT_TRUE(g_script);
    EXPECT_TRUE(g_script->finished());
    g_script.reset();
    EXPECT_TRUE(logs(folder.path()).contains("login out : 10001"));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
