// The main window's title bar: its menu, the update mark, dragging and the
// window buttons, over a plain frame standing in as its window.
#include "TitleBar/VQTitlebar.h"

#include "BraskSettings.h"
#include "ContactRecords.h"
#include "PictureFileWdt.h"
#include "Session/UIStyle.h"
#include "Settings/SettingsDialog.h"
#include "ShellPages.h"
#include "ScopedEnvironment.h"
#include "TempProgramFolder.h"
#include "VQAction.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "VQMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

int redPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return count;
}

class TitleBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setVersions("12", "13");
        window.setGeometry(40, 40, 600, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new VQTitlebar(&window);
        layout->addWidget(bar);
        layout->addStretch(1);
        // The style sheet gives the set-up label its size; here it is fixed.
        setUp()->setFixedSize(40, 20);
        window.show();
        QApplication::processEvents();
    }
    void TearDown() override { ShellPages::setBusinessCardDialog({}); }

    void setVersions(const QString& installed, const QString& announced)
    {
        ASSERT_TRUE(folder.writeFile("config/config",
                                     QJsonDocument(QJsonObject{{"channel", 1000}, {"version", installed}}).toJson()));
        ASSERT_TRUE(folder.writeFile("config/kexon", QJsonDocument(QJsonObject{{"version", announced}}).toJson()));
    }

    VQLabel* setUp() const { return bar->findChild<VQLabel*>(QStringLiteral("VQTitlebar_m_setUp")); }
    VQLabel* userName() const { return bar->findChild<VQLabel*>(QStringLiteral("VQTitlebar_m_userName")); }

    void send(QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton,
              QPoint global = QPoint(-1, -1))
    {
        if (global == QPoint(-1, -1))
            global = bar->mapToGlobal(pos);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, global, type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    }

    // Presses at pos; returns how many times the menu opened and how red its
    // version-update entry was drawn while open.
    std::pair<int, int> pressAndLookAtMenu(const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
    {
        int opened = 0;
        int red = 0;
        VQMenu* menu = bar->menu();
        auto connection = QObject::connect(menu, &QMenu::aboutToShow, [&] {
            ++opened;
            QTimer::singleShot(0, menu, [&, menu] {
                const QImage image = menu->grab().toImage();
                red = redPixels(image, menu->actionGeometry(bar->versionUpdateAction()));
                menu->close();
            });
        });
        send(QEvent::MouseButtonPress, pos, button);
        send(QEvent::MouseButtonRelease, pos, button);
        QObject::disconnect(connection);
        return {opened, red};
    }

    TempProgramFolder folder;
    QWidget window;
    VQTitlebar* bar = nullptr;
};

TEST_F(TitleBarTest, TheMenuOpensOnlyFromTheSetUpLabelAndMarksANewVersion)
{
    const QPoint onSetUp = setUp()->geometry().center();
    auto [opened, red] = pressAndLookAtMenu(onSetUp, Qt::RightButton);
    EXPECT_EQ(opened, 1);
    EXPECT_GT(red, 6) << "a newer version is announced";

    const QPoint elsewhere = bar->findChild<VQLabel*>(QStringLiteral("VQTitlebar_title"))->geometry().center();
    EXPECT_EQ(pressAndLookAtMenu(elsewhere).first, 0);

    setVersions("13", "13");
    std::tie(opened, red) = pressAndLookAtMenu(onSetUp);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(red, 0) << "the mark goes once no newer version is announced";

    QStringList texts;
    for (QAction* action : bar->menu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({"个人信息", "设置", "版本更新", "注销账号"}));
}

// The pointer was on the label when it opened the menu and is elsewhere when
// the menu has done (a sign-out and a new sign-in ran from it meanwhile): the
// label no longer counts as under the pointer, so its hover look goes.
TEST_F(TitleBarTest, TheSetUpLabelLetsGoOfItsHoverLookWhenTheMenuHasDone)
{
    const QPoint onSetUp = setUp()->geometry().center();
    setUp()->setAttribute(Qt::WA_UnderMouse);
    QCursor::setPos(bar->mapToGlobal(QPoint(2, bar->height() + 50)));
    EXPECT_EQ(pressAndLookAtMenu(onSetUp).first, 1);
    EXPECT_FALSE(setUp()->underMouse());
}

// An entry's dialog runs before the menu's own run has returned; the label
// already looks as it should while that dialog is open.
TEST_F(TitleBarTest, TheSetUpLabelLooksPlainWhileTheEntryChosenFromItsMenuRuns)
{
    int ran = 0;
    bool hoveredMeanwhile = true;
    ShellPages::setBusinessCardDialog([&](SimpleUserInfo*, QWidget*) {
        ++ran;
        hoveredMeanwhile = setUp()->underMouse();
        return std::shared_ptr<IBusinessCard>();
    });
    VQMenu* menu = bar->menu();
    auto connection = QObject::connect(menu, &QMenu::aboutToShow, [menu] {
        QTimer::singleShot(0, menu, [menu] {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        });
    });
    setUp()->setAttribute(Qt::WA_UnderMouse);
    QCursor::setPos(bar->mapToGlobal(QPoint(2, bar->height() + 50)));
    const QPoint onSetUp = setUp()->geometry().center();
    send(QEvent::MouseButtonPress, onSetUp);
    send(QEvent::MouseButtonRelease, onSetUp);
    QObject::disconnect(connection);

    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(hoveredMeanwhile);
}

TEST_F(TitleBarTest, ATestBuildOffersTheStyleSheetReload)
{
    ASSERT_TRUE(folder.writeFile("config/config", R"({"channel": 1000, "version": "12", "test": 1})"));
    loadUIStyle();
    VQTitlebar testBar(&window);
    const QList<QAction*> actions = testBar.menu()->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions.last()->objectName(), QStringLiteral("VQTitlebar_actionReloadQss"));
    ASSERT_TRUE(folder.writeFile("config/config", R"({"channel": 1000, "version": "12"})"));
    loadUIStyle();
}

TEST_F(TitleBarTest, DraggingAMaximisedWindowRestoresItUnderTheCursorAtTheSameFraction)
{
    window.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());
    const int maximisedWidth = window.width();
    ASSERT_EQ(maximisedWidth % 4, 0);
    const QPoint press(maximisedWidth / 4, 10);
    send(QEvent::MouseButtonPress, press);

    // The first move restores the window and moves nothing.
    send(QEvent::MouseMove, press + QPoint(0, 5)); // the ratio is taken here
    EXPECT_FALSE(window.isMaximized());
    QApplication::processEvents();
    const int restoredWidth = window.width();
    EXPECT_EQ(restoredWidth, 600);

    // The next one places it so the cursor is a quarter of the way across.
    const QPoint cursor(300, 200);
    send(QEvent::MouseMove, QPoint(), Qt::LeftButton, cursor);
    EXPECT_EQ(window.pos(), cursor - QPoint(restoredWidth / 4, 10));

    // Then it follows the cursor; after the release it does not.
    send(QEvent::MouseMove, QPoint(), Qt::LeftButton, cursor + QPoint(30, 7));
    EXPECT_EQ(window.pos(), cursor + QPoint(30, 7) - QPoint(restoredWidth / 4, 10));
    send(QEvent::MouseButtonRelease, QPoint(1, 1));
    const QPoint resting = window.pos();
    send(QEvent::MouseMove, QPoint(), Qt::LeftButton, cursor + QPoint(90, 90));
    EXPECT_EQ(window.pos(), resting);
}

TEST_F(TitleBarTest, DoubleClicksAndTheMaximiseButtonSwitchTheWindowsLook)
{
    window.showMaximized();
    send(QEvent::MouseButtonDblClick, QPoint(200, 10));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.property("type").toString(), QStringLiteral("small"));
    send(QEvent::MouseButtonDblClick, QPoint(200, 10));
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.property("type").toString(), QString());

    auto* maximise = bar->findChild<VQButton*>(QStringLiteral("VQTitlebar_m_maximize"));
    bar->updateMaxButton();
    EXPECT_FALSE(maximise->property("max").toBool());
    maximise->click();
    bar->updateMaxButton();
    EXPECT_TRUE(maximise->property("max").toBool());
}

// Offscreen there is no tray to hide the window to: it is minimised.
TEST_F(TitleBarTest, TheCloseButtonPutsTheWindowAwayUnlessThePolicySaysQuit)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    auto* close = bar->findChild<VQButton*>(QStringLiteral("close"));
    close->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());

    window.showNormal();
    BraskSettings().setOptionValue(QStringLiteral("closePolicy"), false);
    bool closed = false;
    struct CloseWatch : QObject
    {
        bool* closed;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close)
                *closed = true;
            return false;
        }
    } watch;
    watch.closed = &closed;
    window.installEventFilter(&watch);
    close->click();
    EXPECT_TRUE(closed);
}

TEST_F(TitleBarTest, AcceptedOptionsAnnounceAChangeOnce)
{
    // Accepted options write the autostart entry: into a folder of the
    // test's, never among the settings of the user who runs the tests.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ScopedEnvironment configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    int changes = 0;
    QObject::connect(bar, &VQTitlebar::settingsChange, [&] { ++changes; });
    auto answer = [](bool accept) {
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            accept ? dialog->onOk() : dialog->reject();
        });
    };
    answer(false);
    bar->onOptions();
    EXPECT_EQ(changes, 0);
    answer(true);
    bar->onOptions();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(QFileInfo::exists(config.filePath(QStringLiteral("autostart/Vequa.desktop"))));
}

TEST_F(TitleBarTest, TheUserAndTheirCardNameTheBar)
{
    std::shared_ptr<SimpleUserInfo> user(createSimpleUserInfo(), [](SimpleUserInfo* u) { u->release(); });
    user->setUin(QStringLiteral("not-a-number")); // no avatar download
    user->setName(QStringLiteral("王工"));
    bar->setUserInfo(user, defaultAvatarPicture());
    EXPECT_EQ(userName()->text(), QStringLiteral("王工"));
    EXPECT_FALSE(bar->findChild<PictureFileWdt*>()->pixmap(Qt::ReturnByValue).isNull());

    // Without the personal information dialog the bar keeps what it shows.
    bar->onPersonalInfo();
    EXPECT_EQ(userName()->text(), QStringLiteral("王工"));

    SimpleUserInfo* asked = nullptr;
    ShellPages::setBusinessCardDialog([&](SimpleUserInfo* who, QWidget*) {
        asked = who;
        std::shared_ptr<IBusinessCard> card(createBusinessCard(), [](IBusinessCard* c) { c->release(); });
        card->setName(QStringLiteral("王建国"));
        return card;
    });
    bar->onPersonalInfo();
    EXPECT_EQ(asked, user.get());
    EXPECT_EQ(userName()->text(), QStringLiteral("王建国"));
}

TEST_F(TitleBarTest, NamesFromTheServerShowAsTheyAreNotAsMarkup)
{
    // Drawn as markup, the tags would vanish and the label would be narrower
    // than the literal text.
    const QString marked = QStringLiteral("<b>王工</b><img src=\"/etc/x.png\">");
    auto showsLiterally = [this](const QString& text) {
        return userName()->text() == text
            && userName()->sizeHint().width() >= userName()->fontMetrics().horizontalAdvance(text);
    };

    std::shared_ptr<SimpleUserInfo> user(createSimpleUserInfo(), [](SimpleUserInfo* u) { u->release(); });
    user->setUin(QStringLiteral("not-a-number")); // no avatar download
    user->setName(marked);
    bar->setUserInfo(user, defaultAvatarPicture());
    EXPECT_TRUE(showsLiterally(marked));

    const QString cardName = QStringLiteral("<i>王建国</i>");
    ShellPages::setBusinessCardDialog([&](SimpleUserInfo*, QWidget*) {
        std::shared_ptr<IBusinessCard> card(createBusinessCard(), [](IBusinessCard* c) { c->release(); });
        card->setName(cardName);
        return card;
    });
    bar->onPersonalInfo();
    EXPECT_TRUE(showsLiterally(cardName));
}

} // namespace
