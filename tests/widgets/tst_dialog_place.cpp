// Frameless dialogs under a window manager that frames them (openbox), on a
// real X server: the dialog knows where the server shows it, each time it is
// shown, so what is placed from that (a dialog opened over it, its drag by
// the title) lands where the user sees it. Where a window really is is asked
// of the server. Runs under Xvfb, alone and under openbox, and scaled by two
// and by 1.5 (QT_SCALE_FACTOR, where the server's pixels are not Qt's); skips
// elsewhere.
#include "AppLoaders.h"
#include "KXWaitingDialog.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "TempProgramFolder.h"
#include "VQDialog.h"
#include "WaitUntil.h"
#include "WindowPlace.h"
#include "DlgTitleBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVector>
#include <QX11Info>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using WindowPlace::onScreen;
using WindowPlace::serverPosition;
using WindowPlace::shownAndPlaced;

// Tells the window, as a window manager does, that it is at `server` (the
// server's pixels): a sent ConfigureNotify, whose position Qt takes as it is.
// A manager's word that comes late tells of a place the window has left.
void tellPlace(const QWidget* window, const QPoint& server)
{
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    ASSERT_NE(geometry, nullptr);
    xcb_configure_notify_event_t event{};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = id;
    event.window = id;
    event.x = int16_t(server.x());
    event.y = int16_t(server.y());
    event.width = geometry->width;
    event.height = geometry->height;
    std::free(geometry);
    // A sent event is 32 bytes on the wire.
    char wire[32] = {};
    static_assert(sizeof event <= sizeof wire);
    std::memcpy(wire, &event, sizeof event);
    xcb_send_event(connection, false, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, wire);
    xcb_flush(connection);
}

// Holds the X server for this program alone while it lives: the window
// manager's requests wait until it ends, so nothing the manager would do in
// between (carrying out a move, telling where a window is: Qt drops a word
// about a window's place when a newer one is already waiting) races the test.
class ManagerHeld
{
public:
    ManagerHeld()
    {
        xcb_grab_server(QX11Info::connection());
        xcb_flush(QX11Info::connection());
    }
    ~ManagerHeld()
    {
        xcb_ungrab_server(QX11Info::connection());
        xcb_flush(QX11Info::connection());
    }
    ManagerHeld(const ManagerHeld&) = delete;
    ManagerHeld& operator=(const ManagerHeld&) = delete;
};

// The places a window learns from the window system, in Qt's pixels.
class PlacesLearnt : public QObject
{
public:
    explicit PlacesLearnt(QWidget* window) { window->installEventFilter(this); }

    bool learnt(const QPoint& place) const { return m_places.contains(place); }
    const QVector<QPoint>& places() const { return m_places; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && event->spontaneous())
            m_places.append(static_cast<QMoveEvent*>(event)->pos());
        return false;
    }

private:
    QVector<QPoint> m_places;
};

// The scale the run was started with (QT_SCALE_FACTOR), 1 when none.
qreal scaleFactor()
{
    bool number = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    return number ? factor : 1;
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
        ASSERT_TRUE(shownAndPlaced(&page));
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
        ASSERT_TRUE(shownAndPlaced(&card));
        const QRect cardOnScreen = onScreen(&card);
        EXPECT_EQ(card.geometry(), cardOnScreen);

        VQDialog location(QStringLiteral("所在地"), &card);
        location.setFixedSize(400, 310);
        ASSERT_TRUE(shownAndPlaced(&location));
        EXPECT_EQ(location.geometry(), onScreen(&location));
        EXPECT_TRUE(cardOnScreen.contains(onScreen(&location).center()))
            << "opened at " << ::testing::PrintToString(onScreen(&location)) << " over "
            << ::testing::PrintToString(cardOnScreen);
    }
}

// The waiting dialog is shown and hidden again for each slow request; each
// time it knows where it is, so what is placed from it (its shadow margin,
// a point of it taken to the screen) is where the user sees it.
TEST_F(DialogPlace, TheWaitingDialogIsWhereTheScreenShowsItEachTimeItShows)
{
    KXWaitingDialog waiting(&page);
    for (int showing = 1; showing <= 4; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(shownAndPlaced(&waiting));
        const QRect shown = onScreen(&waiting);
        EXPECT_NE(shown.topLeft(), QPoint(0, 0)) << "opened over its owner, not in the screen's corner";
        EXPECT_EQ(waiting.mapToGlobal(QPoint(15, 15)), shown.topLeft() + QPoint(15, 15)) << "the panel's corner";
        waiting.hide();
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
        ASSERT_TRUE(shownAndPlaced(&card));
        EXPECT_EQ(serverPosition(&card), server);
        EXPECT_EQ(onScreen(&card).topLeft(), put);
        EXPECT_EQ(card.pos(), put);
        card.hide();
    }
}

// On a loaded desktop the manager's word that a dialog is at the screen's
// corner can come after the dialog was first painted; Qt is set right again,
// without moving the dialog, and a dialog opened over it opens over it.
TEST_F(DialogPlace, ALateWordOfAWrongPlaceIsSetRight)
{
    VQDialog card(QStringLiteral("个人信息"), &page);
    card.setFixedSize(467, 587);
    ASSERT_TRUE(shownAndPlaced(&card));
    const QRect cardOnScreen = onScreen(&card);
    ASSERT_NE(cardOnScreen.topLeft(), QPoint(0, 0));
    const PlacesLearnt learnt(&card);

    {
        const ManagerHeld held;
        tellPlace(&card, QPoint(0, 0));
        ASSERT_TRUE(waitUntil([&] { return learnt.learnt(QPoint(0, 0)); }))
            << "learnt " << ::testing::PrintToString(learnt.places());
    }
    EXPECT_TRUE(waitUntil([&] { return card.geometry() == cardOnScreen; }))
        << "Qt believes " << ::testing::PrintToString(card.geometry()) << ", the screen shows "
        << ::testing::PrintToString(cardOnScreen);
    EXPECT_EQ(onScreen(&card), cardOnScreen);

    VQDialog location(QStringLiteral("所在地"), &card);
    location.setFixedSize(400, 310);
    ASSERT_TRUE(shownAndPlaced(&location));
    EXPECT_TRUE(cardOnScreen.contains(onScreen(&location).center()))
        << "opened at " << ::testing::PrintToString(onScreen(&location)) << " over "
        << ::testing::PrintToString(cardOnScreen);
}

// A move the program makes stands against a late wrong word from the
// manager, whether or not the manager has carried the move out when the word
// comes.
TEST_F(DialogPlace, AMoveOfTheProgramStandsAgainstALateWrongWord)
{
    VQDialog card(QStringLiteral("个人信息"), &page);
    card.setFixedSize(467, 587);
    ASSERT_TRUE(shownAndPlaced(&card));
    const PlacesLearnt learnt(&card);

    const QPoint put = onScreen(&card).topLeft() + QPoint(41, 23);
    {
        // Under a manager the move waits for it: the word comes first.
        const ManagerHeld held;
        card.move(put);
        tellPlace(&card, QPoint(0, 0));
        ASSERT_TRUE(waitUntil([&] { return learnt.learnt(QPoint(0, 0)); }))
            << "learnt " << ::testing::PrintToString(learnt.places());
        // What Qt does on that word, before the manager carries the move out.
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_TRUE(waitUntil([&] { return card.pos() == put && onScreen(&card).topLeft() == put; }))
        << "Qt believes " << ::testing::PrintToString(card.pos()) << ", the screen shows "
        << ::testing::PrintToString(onScreen(&card).topLeft()) << ", put at " << ::testing::PrintToString(put);
    // No later word of the manager's takes it elsewhere.
    EXPECT_TRUE(nothingHappens([&] { return card.pos() != put || onScreen(&card).topLeft() != put; }, 300))
        << "Qt believes " << ::testing::PrintToString(card.pos()) << ", the screen shows "
        << ::testing::PrintToString(onScreen(&card).topLeft());
}

TEST_F(DialogPlace, DraggedByItsTitleADialogMovesFromWhereItIs)
{
    VQDialog dialog(QStringLiteral("个人信息"), &page);
    dialog.setFixedSize(467, 587);
    ASSERT_TRUE(shownAndPlaced(&dialog));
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

    // The manager carries the move out when it gets to it.
    const QPoint dropped = before.topLeft() + QPoint(30, 20);
    EXPECT_TRUE(waitUntil([&] { return onScreen(&dialog).topLeft() == dropped; }, 30000))
        << "on the screen at " << ::testing::PrintToString(onScreen(&dialog).topLeft()) << ", dropped at "
        << ::testing::PrintToString(dropped);
}

} // namespace
