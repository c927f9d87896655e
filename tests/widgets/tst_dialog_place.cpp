// Frameless dialogs under a window manager that frames them (openbox), on a
// real X server: the dialog knows where the server shows it, each time it is
// shown, so what is placed from that (a dialog opened over it, its drag by
// the title) lands where the user sees it. Where a window really is is asked
// of the server. Runs under Xvfb, alone and under openbox, and scaled by two
// and by 1.5 (QT_SCALE_FACTOR, where the server's pixels are not Qt's); skips
// elsewhere.
#include "AppLoaders.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "TempProgramFolder.h"
#include "VQDialog.h"
#include "WaitUntil.h"
#include "DlgTitleBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QX11Info>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {


// Where the window's top left corner is on the screen, as the X server tells,
// in the server's own pixels.
QPoint serverPosition(const QWidget* window)
{
    xcb_connection_t* connection = QX11Info::connection();
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window->winId(), QX11Info::appRootWindow(), 0, 0), nullptr);
    if (!reply)
        return QPoint(INT_MIN, INT_MIN);
    const QPoint server(reply->dst_x, reply->dst_y);
    std::free(reply);
    return server;
}

// Where the window is on the screen, as the X server tells, in Qt's pixels:
// Qt's are the server's scaled by the device pixel ratio from the top left
// corner of the screen that holds them (a screen Qt gives as (x, y, w, h)
// covers the server's (x, y, w·ratio, h·ratio)).
QRect onScreen(const QWidget* window)
{
    const QPoint server = serverPosition(window);
    const QScreen* on = window->screen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect covered(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio());
        if (covered.contains(server)) {
            on = screen;
            break;
        }
    }
    const QPoint corner = on->geometry().topLeft();
    const QPointF where = QPointF(corner) + QPointF(server - corner) / on->devicePixelRatio();
    return QRect(where.toPoint(), window->size());
}

// The scale the run was started with (QT_SCALE_FACTOR), 1 when none.
qreal scaleFactor()
{
    bool number = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    return number ? factor : 1;
}

// Shows the window and lets the manager place it.
bool shown(QWidget* window)
{
    window->show();
    return waitUntil([window] { return window->isVisible() && !window->visibleRegion().isEmpty(); })
           && (settle(300), true);
}

class DialogPlace : public ::testing::Test
{
protected:
    // Dialogs as the program shows them: the shipped style sheet and the
    // Chinese texts, loaded once (translators stay installed).
    static void SetUpTestSuite()
    {
        const TempProgramFolder folder;
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        ASSERT_TRUE(folder.copyFolderFromBuild(QStringLiteral("language")));
        loadLanguage(QStringLiteral("chinese"));
        loadStyleSheet(QString());
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        // As the program's main window: frameless, on the whole screen.
        page.setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        page.setGeometry(QGuiApplication::primaryScreen()->geometry());
        ASSERT_TRUE(shown(&page));
    }

    QWidget page;
};

// The manager may tell Qt where a new window is before it has placed the
// window's frame; each showing is a new chance for that.
TEST_F(DialogPlace, ADialogAndTheDialogOpenedOverItAreWhereTheScreenShowsThem)
{
    for (int showing = 1; showing <= 4; ++showing) {
        SCOPED_TRACE(showing);
        VQDialog card(QStringLiteral("个人信息"), &page);
        card.setFixedSize(467, 587);
        ASSERT_TRUE(shown(&card));
        const QRect cardOnScreen = onScreen(&card);
        EXPECT_EQ(card.geometry(), cardOnScreen);

        VQDialog location(QStringLiteral("所在地"), &card);
        location.setFixedSize(400, 310);
        ASSERT_TRUE(shown(&location));
        EXPECT_EQ(location.geometry(), onScreen(&location));
        EXPECT_TRUE(cardOnScreen.contains(onScreen(&location).center()))
            << "opened at " << ::testing::PrintToString(onScreen(&location)) << " over "
            << ::testing::PrintToString(cardOnScreen);
    }
}

// Where the program puts a dialog is where it stays: learning where it is
// must not move it, whatever the scale, however often it is shown.
TEST_F(DialogPlace, ADialogShownAgainStaysWhereTheProgramPutIt)
{
    VQDialog card(QStringLiteral("个人信息"), &page);
    card.setFixedSize(467, 587);
    // Odd, so that scaled by 1.5 it falls between two of the server's pixels.
    const QPoint put(301, 121);
    card.move(put);
    // Where the server must show it, reckoned from the scale alone.
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft();
    const QPoint server = corner + QPoint(int(std::lround((put.x() - corner.x()) * scaleFactor())),
                                          int(std::lround((put.y() - corner.y()) * scaleFactor())));
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(shown(&card));
        EXPECT_EQ(serverPosition(&card), server);
        EXPECT_EQ(onScreen(&card).topLeft(), put);
        EXPECT_EQ(card.pos(), put);
        card.hide();
    }
}

TEST_F(DialogPlace, DraggedByItsTitleADialogMovesFromWhereItIs)
{
    VQDialog dialog(QStringLiteral("个人信息"), &page);
    dialog.setFixedSize(467, 587);
    ASSERT_TRUE(shown(&dialog));
    const QRect before = onScreen(&dialog);

    // The pointer as the server reports it: on the screen, from where the
    // dialog really is.
    const QPoint grip = dialog.titlebar()->geometry().center();
    auto send = [&](QEvent::Type type, const QPoint& screenAt, Qt::MouseButtons buttons) {
        QMouseEvent event(type, screenAt - before.topLeft(), screenAt, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
    };
    const QPoint pressed = before.topLeft() + grip;
    send(QEvent::MouseButtonPress, pressed, Qt::LeftButton);
    send(QEvent::MouseMove, pressed + QPoint(15, 10), Qt::LeftButton);
    send(QEvent::MouseMove, pressed + QPoint(30, 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pressed + QPoint(30, 20), Qt::NoButton);
    settle(300);

    EXPECT_EQ(onScreen(&dialog).topLeft(), before.topLeft() + QPoint(30, 20));
}

} // namespace
