// Pop-ups under a window manager, as on a desktop: a drop-down list, a
// dialog opened from another and a warning banner open at their owner, large
// enough for what they hold. The manager places and frames the windows, so
// where a window really is on the screen is asked of the X server, not of Qt.
// Runs under Xvfb with openbox (tests/support/under_window_manager.sh).
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"
#include "DialogDriver.h"

#include "ComboBoxFrm.h"
#include "DynamicComboxItemValueWidget.h"
#include "Project/ChangeCreatorDlg.h"
#include "Project/JoinProjectDlg.h"
#include "LocationDlg.h"
#include "Project/SelectMemberDlg.h"
#include "Session/UserSession.h"
#include "Settings/SettingsDialog.h"
#include "VQLabel.h"
#include "VQStaticDialog.h"
#include "WaitUntil.h"
#include "WarningMsgBox.h"

#include "pb_hxr.pb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// Where the window of widget is on the screen, as the X server tells.
QRect onScreen(const QWidget* widget)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(widget->window()->winId())});
    if (!info.waitForFinished(5000))
        return {};
    const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
    auto number = [&text](const char* key) {
        const QRegularExpression line(QLatin1String(key) + QStringLiteral(":\\s+(-?\\d+)"));
        return line.match(text).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

// Where a widget inside its window is on the screen.
QRect onScreenInWindow(const QWidget* widget)
{
    const QRect window = onScreen(widget);
    const QPoint inWindow = widget->mapTo(widget->window(), QPoint(0, 0));
    return QRect(window.topLeft() + inWindow, widget->size());
}

// Whether Qt has had the window's exposure: the manager places a window
// before it maps it, and the server's word of the place comes before the
// exposure, so an exposed window has heard where it is.
bool exposed(const QWidget* widget)
{
    const QWindow* window = widget->window()->windowHandle();
    return window && window->isExposed();
}

// Waits until the server shows the window, Qt has had its exposure and
// believes it where the server shows it.
bool settledOnScreen(const QWidget* widget)
{
    return waitUntil([widget] {
        return widget->isVisible() && exposed(widget) && onScreen(widget).topLeft() == widget->window()->geometry().topLeft();
    }, 30000);
}

// A drop-down list opens at its box: starting at the box's left edge, and
// touching or covering the box.
void expectAtItsBox(const QRect& list, const QRect& box)
{
    EXPECT_LE(qAbs(list.left() - box.left()), 4) << "list at x " << list.left() << ", box at x " << box.left();
    EXPECT_TRUE(list.adjusted(0, -4, 0, 4).intersects(box))
        << "list from y " << list.top() << " to " << list.bottom() << ", box from y " << box.top() << " to "
        << box.bottom();
}

// Opens the box's list and returns where list and box are on the screen.
std::pair<QRect, QRect> openList(QComboBox* box)
{
    box->showPopup();
    QWidget* list = box->view()->window();
    if (!settledOnScreen(list))
        return {};
    const std::pair<QRect, QRect> where{onScreen(list), onScreenInWindow(box)};
    box->hidePopup();
    return where;
}

class PopupsUnderAWindowManager : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager";
        ASSERT_NO_FATAL_FAILURE(requireChineseFont());
        ASSERT_TRUE(UserSession::instance().initialize(QStringLiteral("92001")));
        owner.setWindowTitle(QStringLiteral("owner"));
        owner.setGeometry(420, 260, 700, 460);
        owner.show();
        ASSERT_TRUE(settledOnScreen(&owner));
    }

    void TearDown() override { UserSession::instance().unInitialize(); }

    QWidget owner;
};

TEST_F(PopupsUnderAWindowManager, TheOptionsCloseDropDownOpensAtItsBox)
{
    ASSERT_TRUE(AppDataEnvironment::folder().folder().copyFromBuild(QStringLiteral("resources/combox/closePolicy")));
    SettingsDialog dialog(&owner);
    dialog.show();
    ASSERT_TRUE(settledOnScreen(&dialog));
    QComboBox* box = dialog.findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    const auto [list, at] = openList(box);
    expectAtItsBox(list, at);
}

TEST_F(PopupsUnderAWindowManager, TheCardsLocationDialogAndItsCityDropDownOpenOverTheCard)
{
    // As the program has them: a frameless main window on the whole screen,
    // the card over it, the location dialog over the card's content. The
    // manager may let Qt learn a new window's place before it has placed it,
    // so each showing is another chance to go wrong.
    QWidget main;
    main.setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    ASSERT_TRUE(settledOnScreen(&main));
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        VQStaticDialog card(&main);
        card.setTitleTxt(QStringLiteral("个人信息"));
        auto* content = new QFrame(&card);
        content->resize(447, 512);
        card.setBottomHalf(content);
        card.show();
        ASSERT_TRUE(settledOnScreen(&card));
        const QRect cardOnScreen = onScreen(&card);

        LocationDlg dialog(content);
        dialog.setAddressVisible(false);
        dialog.show();
        ASSERT_TRUE(settledOnScreen(&dialog));
        const QRect dialogOnScreen = onScreen(&dialog);
        EXPECT_TRUE(cardOnScreen.contains(dialogOnScreen.center()))
            << "dialog at (" << dialogOnScreen.x() << ", " << dialogOnScreen.y() << "), card at (" << cardOnScreen.x()
            << ", " << cardOnScreen.y() << ", " << cardOnScreen.width() << " x " << cardOnScreen.height() << ")";

        QList<ComboBoxFrm*> rows = dialog.findChildren<ComboBoxFrm*>();
        ASSERT_EQ(rows.size(), 2);
        const auto [list, at] = openList(rows.at(1)->combobox());
        expectAtItsBox(list, at);
    }
}

TEST_F(PopupsUnderAWindowManager, TheCreatorPickerOpensOverItsBoxShowingItsMembers)
{
    pb_clt_t_user reply;
    const struct
    {
        int uin;
        const char* name;
        const char* job;
    } members[] = {{92001, "张建国", "项目经理"}, {92002, "李明", "技术员"}, {92003, "王芳", "技术员"},
                   {92004, "赵磊", "安全员"},     {92005, "孙丽娟", "质量员"}};
    for (const auto& member : members) {
        pb_prj_t_user* user = reply.add_f_prj_user();
        user->set_f_uid(member.uin);
        user->set_f_name(member.name);
        user->set_f_job_type(member.job);
    }
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply::message(reply));

    ChangeCreatorDlg box(QStringLiteral("3001"), QStringLiteral("92001"), &owner);
    box.show();
    ASSERT_TRUE(settledOnScreen(&box));
    const QRect boxOnScreen = onScreen(&box);
    QRect picker;
    int listShown = 0;
    int listNeeds = 0;
    DialogDriver driver;
    driver.answerNext([&](QDialog* dialog) {
        if (settledOnScreen(dialog)) {
            picker = onScreen(dialog);
            auto* list = dialog->findChild<QScrollArea*>();
            if (list && list->widget()) {
                listShown = list->viewport()->height();
                listNeeds = list->widget()->sizeHint().height();
            }
        }
        dialog->reject();
    });
    QPushButton* handOver = nullptr;
    for (QPushButton* button : box.findChildren<QPushButton*>())
        handOver = button->text() == QStringLiteral("转让创建者并退出") ? button : handOver;
    ASSERT_NE(handOver, nullptr);
    handOver->click();
    ASSERT_TRUE(waitUntil([&] { return !picker.isNull(); }));
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply());

    EXPECT_TRUE(picker.intersects(boxOnScreen)) << "picker at (" << picker.x() << ", " << picker.y()
                                                << "), its box at (" << boxOnScreen.x() << ", " << boxOnScreen.y()
                                                << ")";
    EXPECT_GT(listNeeds, 0);
    EXPECT_GE(listShown, listNeeds) << "every member in sight";
}

TEST_F(PopupsUnderAWindowManager, AWarningBannerLiesInsideItsDialogWithItsTextWrapped)
{
    JoinProjectDlg dialog(QStringLiteral("3001"), &owner);
    dialog.show();
    ASSERT_TRUE(settledOnScreen(&dialog));

    QRect banner;
    QRect dialogOnScreen;
    bool wrapped = false;
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<WarningMsgBox*>(window);
            if (!shown || !shown->isVisible() || !banner.isNull())
                continue;
            if (!waitUntil([shown] { return exposed(shown); }) || !waitUntil(queuedEventsHaveRun()))
                continue;
            // A banner is a tool tip window, which the manager leaves where
            // the program puts it.
            banner = shown->frameGeometry();
            dialogOnScreen = onScreen(&dialog);
            auto* text = shown->findChild<QLabel*>(QStringLiteral("WarningMsgBox_m_textLabel"));
            wrapped = text && text->wordWrap() && text->height() >= text->heightForWidth(text->width());
            shown->hideWdt();
        }
    });
    look.start();
    WarningMsgBox::prompt(QStringLiteral("验证信息不能超过16个字，请删去多余的文字后再发送加入项目的申请。"), &dialog, 3000);
    look.stop();
    ASSERT_FALSE(banner.isNull()) << "no banner shown";

    EXPECT_TRUE(dialogOnScreen.contains(banner)) << "banner at (" << banner.x() << ", " << banner.y() << ", "
                                                 << banner.width() << " x " << banner.height() << "), dialog at ("
                                                 << dialogOnScreen.x() << ", " << dialogOnScreen.y() << ", "
                                                 << dialogOnScreen.width() << " x " << dialogOnScreen.height()
                                                 << ")";
    EXPECT_TRUE(wrapped);
}

} // namespace
