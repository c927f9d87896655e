// A dialog's shadow margin on a real X server, looked at in the screen's own
// pixels: where no compositing manager runs (a bare server, or a window
// manager that composites nothing) the page below shows around the dialog's
// panel, never a black frame; where one runs the margin stays see-through for
// it to blend. Runs under Xvfb, alone and under openbox; skips elsewhere.
#include "KXWaitingDialog.h"
#include "QtPrinters.h"
#include "ScreenMargin.h"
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

using ScreenMargin::kPage;
using ScreenMargin::notThePage;
using ScreenMargin::onScreen;
using ScreenMargin::shownOnScreen;

class ShadowMargin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(page.showOnScreen());
    }

    ScreenMargin::Page page;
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
