// A dialog's shadow margin on a real X server, looked at in the screen's own
// pixels: where no compositing manager runs (a bare server, or a window
// manager that composites nothing) the page below shows around the dialog's
// panel, never a black frame; where one runs the margin stays see-through for
// it to blend. Runs under Xvfb, alone and under openbox; skips elsewhere.
#include "KXWaitingDialog.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "VQDialog.h"
#include "VQLabel.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <functional>

namespace {

const QColor kPage(0x3c, 0x78, 0xb4);


// The screen's pixels where the window is.
QImage onScreen(const QWidget* window)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, window->x(), window->y(), window->width(), window->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The margin's pixels that are not the page's colour, in the middle of each
// side (the corners are rounded), from the window's edge up to the panel.
QStringList notThePage(const QImage& picture, int margin)
{
    QStringList found;
    const int w = picture.width();
    const int h = picture.height();
    auto look = [&](int x, int y) {
        const QColor seen = picture.pixelColor(x, y);
        if (seen != kPage)
            found << QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(seen.name());
    };
    for (int d = 0; d < margin - 1; ++d) {
        look(d, h / 2);
        look(w - 1 - d, h / 2);
        look(w / 2, d);
        look(w / 2, h - 1 - d);
    }
    return found;
}

class ShadowMargin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        page.setWindowFlags(Qt::FramelessWindowHint);
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, kPage);
        page.setPalette(palette);
        page.setGeometry(QGuiApplication::primaryScreen()->geometry());
        page.show();
        ASSERT_TRUE(waitUntil([this] { return page.isVisible() && onScreen(&page).pixelColor(5, 5) == kPage; }));
    }

    // Shows the window over the page and waits until its white panel is on
    // the screen.
    static bool shownOnScreen(QWidget* window)
    {
        window->show();
        return waitUntil([window] {
            if (!window->isVisible())
                return false;
            const QImage shown = onScreen(window);
            return shown.pixelColor(shown.width() / 2, shown.height() / 2) == Qt::white;
        }) && (settle(300), true);
    }

    QWidget page;
};

TEST_F(ShadowMargin, WithoutACompositorThePageShowsAroundADialogAndANotice)
{
    if (QX11Info::isCompositingManagerRunning())
        GTEST_SKIP() << "a compositing manager runs on this display";
    VQDialog dialog(QStringLiteral("项目信息"), &page);
    auto* text = new VQLabel(&dialog);
    text->setText(QStringLiteral("滨江花园二期"));
    dialog.addSubWidget(text);
    dialog.resize(420, 300);
    ASSERT_TRUE(shownOnScreen(&dialog));
    const QImage shown = onScreen(&dialog);
    shown.save(screenshotFolder() + QStringLiteral("/shadow_margin_dialog.png"));
    EXPECT_EQ(notThePage(shown, 10), QStringList()) << "the dialog's margin";
    dialog.hide();

    KXWaitingDialog waiting(&page);
    waiting.resize(300, 120);
    ASSERT_TRUE(shownOnScreen(&waiting));
    EXPECT_EQ(notThePage(onScreen(&waiting), 15), QStringList()) << "the waiting dialog's margin";
    waiting.hide();
}

TEST_F(ShadowMargin, AWindowManagerThatCompositesKeepsTheMarginSeeThrough)
{
    // Announce a compositing manager as one does: by owning the selection
    // _NET_WM_CM_S<screen>.
    xcb_connection_t* connection = QX11Info::connection();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(QX11Info::appScreen());
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, name.size(), name.constData()), nullptr);
    ASSERT_NE(atom, nullptr);
    QWidget manager;
    xcb_set_selection_owner(connection, manager.winId(), atom->atom, XCB_CURRENT_TIME);
    xcb_flush(connection);
    ASSERT_TRUE(waitUntil([] { return QX11Info::isCompositingManagerRunning(); }));

    VQDialog dialog(QStringLiteral("项目信息"), &page);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(dialog.mask().isEmpty());

    xcb_set_selection_owner(connection, XCB_NONE, atom->atom, XCB_CURRENT_TIME);
    xcb_flush(connection);
    free(atom);
    EXPECT_TRUE(waitUntil([] { return !QX11Info::isCompositingManagerRunning(); }));
}

} // namespace
