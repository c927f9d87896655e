// The main window on a desktop, on a real X server: alone (Xvfb) and under a
// window manager (openbox; the run says so with KX_TEST_WINDOW_MANAGER), at
// scale 1 and 2. It is made larger and smaller at its edges and corners, which
// its pages cover up to its outermost pixels (each drag checked by the
// window's geometry); restored; and its pictures are those drawn for the
// screen's scale, its round avatar smooth. Skips elsewhere.
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"
#include "PictureAtScale.h"
#include "ScreenScale.h"
#include "WaitUntil.h"

#include "Close/KXTray.h"
#include "KXWaitingDialog.h"
#include "LoginUserInfo.h"
#include "MainWindow/Vequa.h"
#include "PictureFileWdt.h"
#include "PictureFunctions.h"
#include "PictureViewDlg.h"
#include "ScreenPictures.h"
#include "Session/UserSession.h"
#include "TitleBar/VQTitlebar.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtTest/qtestmouse.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

bool underWindowManager()
{
    return !qEnvironmentVariableIsEmpty("KX_TEST_WINDOW_MANAGER");
}

std::string text(const QRect& rect)
{
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

// The run's name in the screenshots' names: its scale and its manager.
QString runName()
{
    const QString scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
                              ? QStringLiteral("1")
                              : qEnvironmentVariable("QT_SCALE_FACTOR");
    return QStringLiteral("x") + scale + (underWindowManager() ? QStringLiteral("_wm") : QString());
}

class MainWindowOnADesktop : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        const TempProgramFolder& folder = AppDataEnvironment::folder().folder();
        for (const char* script : {"script/home/HomeFrame.js", "script/home/ProjectListView.js"})
            ASSERT_TRUE(folder.copyFromBuild(QString::fromLatin1(script))) << script;
        window = std::make_unique<Vequa>();
        LoginUserInfo user;
        user.userId = QStringLiteral("94001");
        user.loginName = QStringLiteral("13800094001");
        ASSERT_EQ(window->init(user), 0);
        ASSERT_TRUE(waitUntil([this] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        available = window->screen()->availableGeometry();
    }

    void TearDown() override
    {
        window.reset();
        UserSession::instance().unInitialize();
    }

    // The window restored and placed at `place`, however long a loaded
    // manager takes.
    bool restoreTo(const QRect& place)
    {
        window->showNormal();
        if (!waitUntil([this] { return !window->isMaximized(); }))
            return false;
        // A window manager may still answer the restore with a place of its
        // own after the window took this one: the place counts once it stays.
        for (int attempt = 0; attempt < 5; ++attempt) {
            window->setGeometry(place);
            if (waitUntil([&] { return window->geometry() == place; })
                && nothingHappens([&] { return window->geometry() != place; }, 200))
                return true;
        }
        return false;
    }

    // Mouse input as the window system gives it, at a point of the screen
    // (in Qt's pixels; the entry scales them to the screen's). Each event a
    // second after the last, so that no two presses make a double click.
    void send(QEvent::Type type, const QPoint& global, Qt::MouseButtons held, Qt::MouseButton button)
    {
        m_time += 1000;
        QWindow* handle = window->windowHandle();
        qt_handleMouseEvent(handle, QPointF(global - handle->geometry().topLeft()), QPointF(global), held, button,
                            type, Qt::NoModifier, m_time);
    }
    void moveTo(const QPoint& global) { send(QEvent::MouseMove, global, m_held, Qt::NoButton); }
    void press(const QPoint& global)
    {
        m_held = Qt::LeftButton;
        send(QEvent::MouseButtonPress, global, m_held, Qt::LeftButton);
    }
    void release(const QPoint& global)
    {
        m_held = Qt::NoButton;
        send(QEvent::MouseButtonRelease, global, m_held, Qt::LeftButton);
    }

    std::unique_ptr<Vequa> window;
    QRect available;

private:
    int m_time = 0;
    Qt::MouseButtons m_held;
};

// A drag that starts at `at` (in the window, 0 to 2 pixels inside its edges)
// and moves the pointer by `by`. The edges it names follow the pointer: a
// left or top edge comes to lie under it, a right or bottom edge just before
// it (the window reaches from its other edge to the pointer).
struct EdgeDrag
{
    const char* name;
    QPoint (*at)(const QSize& size);
    QPoint by;
    bool left, top, right, bottom;
};

const EdgeDrag kDrags[] = {
    {"left edge, outwards", [](const QSize& s) { return QPoint(0, s.height() / 2); }, {-60, 0}, true, false, false, false},
    {"left edge, inwards", [](const QSize& s) { return QPoint(2, s.height() / 3); }, {80, 0}, true, false, false, false},
    {"right edge", [](const QSize& s) { return QPoint(s.width() - 2, s.height() / 2); }, {60, 0}, false, false, true, false},
    {"top edge", [](const QSize& s) { return QPoint(s.width() / 3, 1); }, {0, -40}, false, true, false, false},
    {"bottom edge", [](const QSize& s) { return QPoint(s.width() / 2, s.height() - 1); }, {0, -50}, false, false, false, true},
    {"top left corner", [](const QSize&) { return QPoint(1, 1); }, {-30, -20}, true, true, false, false},
    {"top right corner", [](const QSize& s) { return QPoint(s.width() - 1, 0); }, {40, -30}, false, true, true, false},
    {"bottom left corner", [](const QSize& s) { return QPoint(2, s.height() - 2); }, {-40, 30}, true, false, false, true},
    {"bottom right corner", [](const QSize& s) { return QPoint(s.width() - 1, s.height() - 2); }, {50, 40}, false, false, true, true},
};

TEST_F(MainWindowOnADesktop, EachEdgeAndCornerResizesTheWindow)
{
    const QRect start = available.adjusted(160, 120, -160, -120);
    for (const EdgeDrag& drag : kDrags) {
        SCOPED_TRACE(drag.name);
        ASSERT_TRUE(restoreTo(start)) << text(window->geometry());
        const QPoint from = start.topLeft() + drag.at(start.size());
        const QPoint to = from + drag.by;
        moveTo(from);
        press(from);
        moveTo(to);
        release(to);

        QRect expected = start;
        if (drag.left)
            expected.setLeft(to.x());
        if (drag.top)
            expected.setTop(to.y());
        if (drag.right)
            expected.setWidth(to.x() - start.left());
        if (drag.bottom)
            expected.setHeight(to.y() - start.top());
        EXPECT_TRUE(waitUntil([&] { return window->geometry() == expected; }))
            << "expected " << text(expected) << ", is " << text(window->geometry());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the window holds the mouse after the drag";
    }
    saveAppScreenshot(window.get(), QStringLiteral("main_window_resized_") + runName());
}

// Away from the edges a press is the page's: the window keeps its place and
// size, and the mouse is not held.
TEST_F(MainWindowOnADesktop, APressInsideTheEdgesResizesNothing)
{
    const QRect start = available.adjusted(160, 120, -160, -120);
    ASSERT_TRUE(restoreTo(start)) << text(window->geometry());
    const QPoint from = start.topLeft() + QPoint(3, start.height() / 2);
    moveTo(from);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    press(from);
    moveTo(from + QPoint(-60, 0));
    release(from + QPoint(-60, 0));
    EXPECT_TRUE(nothingHappens([&] { return window->geometry() != start; }, 150));
    EXPECT_EQ(window->geometry(), start) << text(window->geometry());
}

// A maximised window has no edges to drag: the title bar's buttons at the
// screen's border stay buttons.
TEST_F(MainWindowOnADesktop, AMaximisedWindowIsNotResizedAtItsBorder)
{
    window->showMaximized();
    ASSERT_TRUE(waitUntil([this] { return window->isMaximized() && window->geometry() == available; }))
        << text(window->geometry());
    const QPoint from = available.topLeft() + QPoint(0, available.height() / 2);
    moveTo(from);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    press(from);
    moveTo(from + QPoint(100, 0));
    release(from + QPoint(100, 0));
    EXPECT_TRUE(nothingHappens([&] { return window->geometry() != available; }, 150));
    EXPECT_EQ(window->geometry(), available) << text(window->geometry());
}

// The window opens maximised. Where a manager maximises it, restoring gives a
// window smaller than the screen; on a bare X server it keeps the screen's
// available area.
TEST_F(MainWindowOnADesktop, RestoringTheOpenedWindow)
{
    ASSERT_TRUE(waitUntil([this] { return window->geometry() == available; })) << text(window->geometry());
    auto* maxRestore = window->titleBar()->findChild<VQButton*>(QStringLiteral("VQTitlebar_m_maximize"));
    ASSERT_NE(maxRestore, nullptr);
    maxRestore->click();
    ASSERT_TRUE(waitUntil([this] { return !window->isMaximized(); }));
    if (underWindowManager()) {
        EXPECT_TRUE(waitUntil([this] {
            const QRect restored = window->geometry();
            return available.contains(restored) && restored.width() < available.width()
                   && restored.height() < available.height();
        })) << text(window->geometry());
        saveAppScreenshot(window.get(), QStringLiteral("main_window_restored_") + runName());
    } else {
        EXPECT_TRUE(nothingHappens([this] { return window->geometry() != available; }, 150));
        EXPECT_EQ(window->geometry(), available) << text(window->geometry());
    }
}

using PictureAtScale::kShownForm;
using PictureAtScale::pictureForScale;

// The title bar's pictures, set by the style sheet, are those drawn for the
// screen's scale: the set-up entry shows the picture itself, every thin line
// sharp.
TEST_F(MainWindowOnADesktop, TheTitleBarShowsThePicturesDrawnForTheScale)
{
    VQTitlebar* bar = window->titleBar();
    auto* setUp = bar->findChild<QLabel*>(QStringLiteral("VQTitlebar_m_setUp"));
    ASSERT_NE(setUp, nullptr);
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    const QImage shown = bar->grab().toImage();
    const QImage picture = pictureForScale(QStringLiteral(":/png/Resources/images/home/title/setup.png"));
    ASSERT_FALSE(picture.isNull());
    const QPoint at = setUp->mapTo(bar, QPoint(0, 0)) * shown.devicePixelRatio();
    EXPECT_GT(ScreenScale::pictureMatchNear(shown, at, picture, Qt::white), 0.95);
    saveAppScreenshot(bar, QStringLiteral("title_bar_") + runName());
}

// An icon (the tray's) and a pixmap loaded from a file name (a file's type
// icon on a label) come at the screen's scale: as many pixels as the screen
// has, from the picture drawn for it, at the same size on the screen.
TEST_F(MainWindowOnADesktop, IconsAndPixmapsComeAtTheScreensScale)
{
    const qreal scale = ScreenScale::runScale();
    ASSERT_NE(window->tray(), nullptr);
    const QPixmap tray = window->tray()->icon().pixmap(QSize(32, 32));
    EXPECT_EQ(tray.devicePixelRatio(), scale);
    EXPECT_EQ(tray.toImage().convertToFormat(kShownForm),
              pictureForScale(QStringLiteral(":/png/Resources/images/home/title/icon.png")).convertToFormat(kShownForm));

    QLabel tile;
    EXPECT_EQ(setFilePixmap(&tile, QStringLiteral("plan.doc")), QSize(66, 66)) << "the size on the screen";
    const QPixmap shown = tile.pixmap(Qt::ReturnByValue);
    EXPECT_EQ(shown.devicePixelRatio(), scale);
    EXPECT_EQ(shown.toImage().convertToFormat(kShownForm),
              pictureForScale(QStringLiteral(":/icon/Resources/images/doc_Shape.png")).convertToFormat(kShownForm));
}

// The widget library's pictures, loaded from their names as the program
// loads them (a pixmap through loadPicture(), an icon through QIcon), come
// from the file drawn for the screen's scale, at their size on the screen.
class WidgetPictureAtTheScreensScale : public ::testing::TestWithParam<const char*> {};

TEST_P(WidgetPictureAtTheScreensScale, ComesFromTheFileDrawnForTheScale)
{
    EXPECT_EQ(PictureAtScale::problems(QString::fromLatin1(GetParam())), QStringList()) << GetParam();
}

const char* const kWidgetPictures[] = {
    ":/icon/resources/images/dialog_message.png",
    ":/png/Resources/images/error.png",
    ":/icon/resources/images/right.png",
    ":/icon/resources/images/redpoint.png",
    ":/icon/resources/images/header.png",
    ":/icon/resources/images/search_project.png",
    ":/icon/resources/images/tableBar/Overview(hover).png",
    ":/icon/resources/images/tableBar/Individual.png",
    ":/icon/resources/images/tableBar/Individual(hover).png",
    ":/icon/resources/images/tableBar/cloudfile.png",
    ":/icon/resources/images/tableBar/cloudfile(hover).png",
    ":/icon/resources/images/tableBar/plan.png",
    ":/icon/resources/images/tableBar/plan(hover).png",
    ":/icon/resources/images/tableBar/project_dynamics.png",
    ":/icon/resources/images/tableBar/project_dynamics(hover).png",
    ":/icon/resources/images/Bold.png",
    ":/icon/resources/images/italic.png",
    ":/icon/resources/images/underline.png",
    ":/icon/resources/images/align_left.png",
    ":/icon/resources/images/align_center.png",
    ":/icon/resources/images/align_right.png",
    ":/icon/resources/images/size_add.png",
    ":/icon/resources/images/size_minus.png",
    ":/icon/resources/images/table.png",
    ":/icon/resources/images/insert_row_front.png",
    ":/icon/resources/images/insert_row_after.png",
    ":/icon/resources/images/insert_col_left.png",
    ":/icon/resources/images/insert_col_right.png",
    ":/icon/resources/images/remove_row.png",
    ":/icon/resources/images/remove_col.png",
    ":/icon/resources/images/delete.png",
    ":/icon/Set_MainFrame/BRASK/resources/images/copy.png",
    ":/icon/Set_MainFrame/BRASK/resources/images/cut.png",
    ":/icon/Set_MainFrame/BRASK/resources/images/paste.png",
};

INSTANTIATE_TEST_SUITE_P(Pictures, WidgetPictureAtTheScreensScale, ::testing::ValuesIn(kWidgetPictures));

// The waiting animations (the waiting dialog's, and the large-picture
// viewer's while its picture is on the way) show the frames drawn for the
// screen's scale pixel for pixel, at the animation's size on the screen: on a
// screen scaled by two, not the small frames blown up.
struct WaitingAnimation
{
    const char* name;
    std::unique_ptr<QWidget> (*make)();
    QLabel* (*label)(QWidget* window);
};

void PrintTo(const WaitingAnimation& row, std::ostream* out)
{
    *out << row.name;
}

class WaitingAnimationAtTheScreensScale : public ::testing::TestWithParam<WaitingAnimation> {};

TEST_P(WaitingAnimationAtTheScreensScale, ShowsTheFramesDrawnForTheScale)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    const qreal scale = ScreenScale::runScale();
    const std::unique_ptr<QWidget> window = GetParam().make();
    // A waiting that ends early takes its animation with it.
    QPointer<QMovie> movie = window->findChild<QMovie*>();
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(movie->isValid());
    QLabel* animation = GetParam().label(window.get());
    ASSERT_NE(animation, nullptr);
    window->show();
    ASSERT_TRUE(waitUntil([movie] { return !movie || movie->currentFrameNumber() >= 2; }));
    ASSERT_NE(movie, nullptr) << "the waiting has ended";
    movie->setPaused(true);

    const QImage frame = movie->currentImage().convertToFormat(QImage::Format_RGB32);
    const QImage smallFrame(QStringLiteral(":/gif/resources/images/WaitDialog/wait.gif"));
    EXPECT_EQ(animation->size(), smallFrame.size()) << "the size on the screen";
    EXPECT_EQ(frame.size(), smallFrame.size() * scale) << "the frames drawn for the scale";
    EXPECT_EQ(animation->grab().toImage().convertToFormat(QImage::Format_RGB32), frame);
}

const WaitingAnimation kWaitingAnimations[] = {
    {"WaitingDialog", [] { return std::unique_ptr<QWidget>(new KXWaitingDialog); },
     [](QWidget* window) {
         QLabel* animation = nullptr;
         for (QLabel* label : window->findChildren<QLabel*>())
             animation = qobject_cast<VQLabel*>(label) ? animation : label;
         return animation;
     }},
    // The content host takes the picture's request and never answers: the
    // viewer keeps waiting.
    {"PictureViewer",
     [] {
         AppDataEnvironment::http().setReply(QByteArrayLiteral("/cdn//file/desktop_wait01.png@!lg"),
                                             TestHttpServer::Reply::noAnswer());
         return std::unique_ptr<QWidget>(new PictureViewDlg(QStringLiteral("file/desktop_wait01.png"),
                                                            AppDataEnvironment::folder().folder().path(), nullptr));
     },
     [](QWidget* window) { return window->findChild<QLabel*>(QStringLiteral("PictureViewLbl")); }},
};

INSTANTIATE_TEST_SUITE_P(Animations, WaitingAnimationAtTheScreensScale, ::testing::ValuesIn(kWaitingAnimations),
                         [](const ::testing::TestParamInfo<WaitingAnimation>& info) {
                             return std::string(info.param.name);
                         });

// The round avatar of the title bar has a smooth rim: pixels that show it in
// part all around, none of the corner.
TEST_F(MainWindowOnADesktop, TheAvatarIsRoundAndSmooth)
{
    auto* avatar = window->titleBar()->findChild<PictureFileWdt*>(QStringLiteral("VQTitlebar_m_headSculptureLabel"));
    ASSERT_NE(avatar, nullptr);
    const ScreenScale::Rim rim = ScreenScale::rimOf(avatar);
    EXPECT_EQ(rim.cornerAlpha, 0);
    EXPECT_EQ(rim.middleAlpha, 255);
    EXPECT_GT(rim.partlyShown, 30 * ScreenScale::runScale()) << "the rim is stepped";
}

} // namespace
