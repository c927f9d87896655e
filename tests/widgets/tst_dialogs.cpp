/*
 * Checks the frameless dialogs and the helpers under them through simulated mouse, key and click
 * input. OFramelessDlg is hovered, pressed and dragged in global coordinates to test its
 * three-pixel resize bands, the resize rule of each edge and corner, and moving by dragging
 * inside. MoveResizeActivity is driven directly with raw mouse events. VQDialog and VQStaticDialog
 * are checked for moving only by the title bar, for back, close and Esc handling, for fading an
 * ancestor dialog while shown, for the layout of sub-widgets and bottom halves, and for the accept
 * guard. The shadow painters are checked by sampling pixel alpha down one column, and findVequaWdt
 * by walking up a widget chain.
 */
#include "DialogShadow.h"
#include "DlgTitleBar.h"
#include "MoveResizeActivity.h"
#include "OFramelessDlg.h"
#include "VQDialog.h"
#include "VQStaticDialog.h"
#include "WidgetTestUtil.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace WidgetTestUtil;

namespace {

// A frameless dialog at a known place: client area (100, 100) .. (399, 299).
class FramelessDialogTest : public ::testing::Test
{
protected:
    // The dialog is shown before its corners are mapped. Later tests pass literal points such as
    // (250, 100) to hover and press, which assumes the client top-left maps to (100, 100) on
    // screen.
    void SetUp() override
    {
        dialog.setGeometry(100, 100, 300, 200);
        dialog.show();
        tl = dialog.mapToGlobal(dialog.rect().topLeft());
        br = dialog.mapToGlobal(dialog.rect().bottomRight());
    }
    void TearDown() override { dialog.hide(); }

    OFramelessDlg dialog;
    QPoint tl;
    QPoint br;
};

// One row per probe: the point is the chosen corner plus (dx, dy), so negative offsets from the
// bottom-right corner point inward.
struct HitCase {
    const char* name;
    // Offsets from the top-left (true) or the bottom-right (false) corner.
    bool fromTopLeft;
    int dx;
    int dy;
    Qt::CursorShape cursor;
};

} // namespace

TEST_F(FramelessDialogTest, HitTestBandsAreThreePixelsAndCornersWin)
{
    // Offsets 0 to 2 from an edge fall in its band and an offset of 3 does not. The bottom-left
    // probe at (101, 299) lies in both the left and the bottom band, and the top-right probe is at
    // (398, 101). In both, the corner's diagonal cursor wins over either edge's.
    const HitCase cases[] = {
        {"top-left corner", true, 0, 0, Qt::SizeFDiagCursor},
        {"top-left corner inner", true, 2, 2, Qt::SizeFDiagCursor},
        {"bottom-right corner", false, 0, 0, Qt::SizeFDiagCursor},
        {"bottom-left corner", true, 1, 199, Qt::SizeBDiagCursor},
        {"top-right corner", false, -1, -198, Qt::SizeBDiagCursor},
        {"left edge, 2 inside", true, 2, 100, Qt::SizeHorCursor},
        {"left edge, 3 inside", true, 3, 100, Qt::ArrowCursor},
        {"right edge", false, -2, -100, Qt::SizeHorCursor},
        {"right edge, 3 inside", false, -3, -100, Qt::ArrowCursor},
        {"top edge", true, 150, 1, Qt::SizeVerCursor},
        {"bottom edge", false, -150, -2, Qt::SizeVerCursor},
        {"middle", true, 150, 100, Qt::ArrowCursor},
    };
    for (const HitCase& c : cases) {
        const QPoint corner = c.fromTopLeft ? tl : br;
        hover(&dialog, corner + QPoint(c.dx, c.dy));
        EXPECT_EQ(dialog.cursor().shape(), c.cursor) << c.name;
    }
}

TEST_F(FramelessDialogTest, TopEdgeStopsAtTheMinimumHeight)
{
    hover(&dialog, QPoint(250, 100));
    press(&dialog, QPoint(250, 100));
    dragTo(&dialog, QPoint(250, 150));
    // From y 100 to y 150 the top edge follows the pointer while the bottom stays at 299, which
    // gives a height of 299 - 150 + 1 = 150.
    EXPECT_EQ(dialog.geometry(), QRect(100, 150, 300, 150));

    // 299 - 210 = 89 is not above the minimum height 100: the top edge stays.
    dragTo(&dialog, QPoint(250, 210));
    EXPECT_EQ(dialog.geometry(), QRect(100, 150, 300, 150));

    release(&dialog, QPoint(250, 210));
    // Releasing ends the resize. At (250, 210), inside the dialog, the cursor is the arrow.
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FramelessDialogTest, EdgesAndCornersResizeByTheirRules)
{
    struct Case {
        const char* name;
        QPoint start;
        QPoint to;
        QRect expected;
    };
    // Edges that move the left or the top keep the far pixel fixed, so dragging the left edge to
    // 60 gives a width of 399 - 60 + 1 = 340. Right and bottom edges take the pointer as one past
    // the last pixel, so the bottom-right drag to (420, 330) gives 420 - 100 = 320 by 330 - 100 =
    // 230. Top-right mixes the two: width 410 - 100 = 310 and height 299 - 90 + 1 = 210.
    const Case cases[] = {
        {"bottom", {250, 299}, {250, 350}, QRect(100, 100, 300, 250)},
        {"right", {399, 200}, {450, 200}, QRect(100, 100, 350, 200)},
        {"left", {100, 200}, {60, 200}, QRect(60, 100, 340, 200)},
        {"bottom-right", {399, 299}, {420, 330}, QRect(100, 100, 320, 230)},
        {"top-left", {100, 100}, {90, 80}, QRect(90, 80, 310, 220)},
        {"top-right", {399, 100}, {410, 90}, QRect(100, 90, 310, 210)},
    };
    for (const Case& c : cases) {
        // Each case restores the starting geometry, so no case depends on the previous drag.
        dialog.setGeometry(100, 100, 300, 200);
        hover(&dialog, c.start);
        press(&dialog, c.start);
        dragTo(&dialog, c.to);
        release(&dialog, c.to);
        EXPECT_EQ(dialog.geometry(), c.expected) << c.name;
    }
}

TEST_F(FramelessDialogTest, BottomLeftCornerIgnoresTheMinimumWidth)
{
    hover(&dialog, QPoint(100, 299));
    press(&dialog, QPoint(100, 299));
    // Dragged to x 450, past the right edge at 399, the left edge still follows the pointer. The
    // height is 320 - 100 = 220, just as for the bottom edge.
    dragTo(&dialog, QPoint(450, 320));
    EXPECT_EQ(dialog.geometry().left(), 450);
    EXPECT_EQ(dialog.geometry().height(), 220);
}

TEST_F(FramelessDialogTest, DraggingInsideMovesTheWindow)
{
    const QPoint start(200, 150);
    hover(&dialog, start);
    press(&dialog, start);
    // The press at local (100, 50) is outside every band, so the move keeps that offset: 230 - 100
    // = 130 and 190 - 50 = 140, with the size unchanged.
    dragTo(&dialog, start + QPoint(30, 40));
    EXPECT_EQ(dialog.pos(), QPoint(130, 140));
    EXPECT_EQ(dialog.size(), QSize(300, 200));
}

TEST(MoveResizeActivity, OnlyTheLeftButtonCounts)
{
    QWidget widget;
    widget.setGeometry(50, 50, 200, 100);
    MoveResizeActivity activity(&widget, true);

    QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(60, 60), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // The test expects true for the right-button press and false for the left one.
    EXPECT_TRUE(activity.mousePressEvent(&right));
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(60, 60), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(activity.mousePressEvent(&left));

    // A copy has a mover of its own: dragging through it moves the same widget.
    MoveResizeActivity copy(activity);
    // The copy is made after the left press and keeps its press point: global (80, 90) minus local
    // (10, 10) puts the widget at (70, 80).
    QMouseEvent drag(QEvent::MouseMove, QPointF(20, 20), QPointF(80, 90), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    copy.mouseMoveEvent(&drag);
    EXPECT_EQ(widget.pos(), QPoint(70, 80));
}

TEST(MoveResizeActivity, NotMovableOnlyResizes)
{
    QWidget widget(nullptr, Qt::FramelessWindowHint);
    widget.setGeometry(50, 50, 200, 100);
    widget.show();
    MoveResizeActivity activity(&widget, false);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(60, 60), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // With moving turned off, a drag from inside leaves the widget at (50, 50).
    activity.mousePressEvent(&press);
    QMouseEvent drag(QEvent::MouseMove, QPointF(20, 20), QPointF(90, 90), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    activity.mouseMoveEvent(&drag);
    EXPECT_EQ(widget.pos(), QPoint(50, 50));
}

TEST(VQDialogBase, MovesOnlyByItsTitleBar)
{
    VQDialog dialog(QStringLiteral("标题"), nullptr);
    dialog.addSubWidget(new QWidget(&dialog));
    dialog.setGeometry(100, 100, 400, 300);
    dialog.show();

    // Inside the content, below the title bar: nothing moves.
    const QPoint content = dialog.mapToGlobal(QPoint(200, 200));
    // Local (200, 200) lies in the content below the title bar, so pressing and dragging there
    // leaves the dialog at (100, 100).
    hover(&dialog, content);
    press(&dialog, content);
    dragTo(&dialog, content + QPoint(50, 50));
    release(&dialog, content + QPoint(50, 50));
    EXPECT_EQ(dialog.pos(), QPoint(100, 100));

    const QPoint onTitle = dialog.mapToGlobal(QPoint(200, 30));
    ASSERT_TRUE(dialog.titlebar()->geometry().contains(QPoint(200, 30)));
    hover(&dialog, onTitle);
    press(&dialog, onTitle);
    // On the title bar the dialog follows the pointer by (50, 20) to (150, 120).
    dragTo(&dialog, onTitle + QPoint(50, 20));
    EXPECT_EQ(dialog.pos(), QPoint(150, 120));
}

TEST(DlgTitleBar, ButtonsAndTheirPlaces)
{
    QWidget window;
    DlgTitleBar bar(QStringLiteral("标题"), &window);
    // The bar is 55 pixels high and, before any button is added, starts with its title label.
    EXPECT_EQ(bar.height(), 55);
    auto* layout = qobject_cast<QHBoxLayout*>(bar.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->itemAt(0)->widget()->objectName(), QStringLiteral("DlgTitleBar_Lbl"));

    bar.addBackButton();
    // The second call adds no second back button, and the one back button sits at index 0, ahead
    // of the label.
    bar.addBackButton();
    const auto backs = bar.findChildren<QPushButton*>(QStringLiteral("DlgTitleBar_backBtn"));
    ASSERT_EQ(backs.size(), 1);
    EXPECT_EQ(layout->indexOf(backs.first()), 0);
    QSignalSpy back(&bar, &DlgTitleBar::back);
    backs.first()->click();
    EXPECT_EQ(back.count(), 1);

    bar.addMinButton();
    auto* close = bar.findChild<QPushButton*>(QStringLiteral("close"));
    auto* minimize = bar.findChild<QPushButton*>(QStringLiteral("VQTitlebar_minimize"));
    ASSERT_TRUE(close && minimize);
    EXPECT_EQ(layout->indexOf(minimize) + 1, layout->indexOf(close));
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);

    QSignalSpy closing(&bar, &DlgTitleBar::closeSignal);
    close->click();
    EXPECT_EQ(closing.count(), 1);

    bar.addIcon();
    // addIcon puts the icon at index 0, ahead of the back button added earlier.
    EXPECT_EQ(layout->itemAt(0)->widget()->objectName(), QStringLiteral("VQTitlebar_icon"));

    window.show();
    // Minimize acts on the window that holds the bar, which was shown just before.
    minimize->click();
    EXPECT_TRUE(window.isMinimized());
}

TEST(VQDialogBase, BackButtonRejectsOnlyWhenAsked)
{
    // back is emitted in both passes, while rejected is emitted only when addBackButton was given
    // true.
    for (bool rejectOnBack : {false, true}) {
        VQDialog dialog;
        dialog.addBackButton(rejectOnBack);
        dialog.show();
        QSignalSpy back(&dialog, &VQDialogBase::back);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.titlebar()->findChild<QPushButton*>(QStringLiteral("DlgTitleBar_backBtn"))->click();
        EXPECT_EQ(back.count(), 1);
        EXPECT_EQ(rejected.count(), rejectOnBack ? 1 : 0);
    }
}

TEST(VQDialogBase, CloseButtonRejects)
{
    VQDialog dialog(QStringLiteral("标题"), nullptr);
    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.titlebar()->findChild<QPushButton*>(QStringLiteral("close"))->click();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(VQDialogBase, EscapeDoesWhatTheCloseButtonDoes)
{
    // Routed elsewhere (a dialog that asks first), the close button's way is
    // Esc's way too, from wherever the focus is in the dialog; by default it
    // rejects.
    for (const bool routed : {false, true}) {
        VQDialog dialog(QStringLiteral("标题"), nullptr);
        auto* field = new QLineEdit(&dialog);
        dialog.addSubWidget(field);
        int asked = 0;
        if (routed) {
            // The default connection from close to reject is cut and replaced by a counter. Esc
            // then only raises the counter, and the dialog stays visible.
            QObject::disconnect(dialog.titlebar(), &DlgTitleBar::closeSignal, &dialog, &QDialog::reject);
            QObject::connect(dialog.titlebar(), &DlgTitleBar::closeSignal, &dialog, [&] { ++asked; });
        }
        dialog.show();
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // The key goes to the line edit, not to the dialog, so Esc is handled from inside a child.
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(asked, routed ? 1 : 0) << routed;
        EXPECT_EQ(rejected.count(), routed ? 0 : 1) << routed;
        EXPECT_EQ(dialog.isVisible(), routed) << routed;
    }
}

TEST(VQDialogBase, FadesTheParentDialogWhileShown)
{
    enum class End { Accept, Reject, Hide, Delete };
    for (End end : {End::Accept, End::Reject, End::Hide, End::Delete}) {
        VQDialog parent;
        parent.show();
        auto* child = new VQDialog(&parent);
        child->show();
        // While the child is shown, the parent dialog is fully transparent. Each of the four ways
        // of ending the child, deleting included, brings the opacity back to 1.
        EXPECT_EQ(parent.windowOpacity(), 0.0);
        switch (end) {
        case End::Accept: child->accept(); break;
        case End::Reject: child->reject(); break;
        case End::Hide: child->hide(); break;
        case End::Delete: delete child; break;
        }
        EXPECT_EQ(parent.windowOpacity(), 1.0) << int(end);
    }
}

TEST(VQDialogBase, LooksAtMostFiveAncestorsUp)
{
    for (int between : {3, 4, 5}) {
        VQDialog top;
        top.show();
        QWidget* holder = &top;
        // A chain of plain widgets sits between the top dialog and the child. With 3 or 4 of them
        // the dialog is the 4th or 5th ancestor and fades; with 5 it is the 6th and stays opaque.
        for (int i = 0; i < between; ++i)
            holder = new QWidget(holder);
        VQDialog child(holder);
        child.show();
        // The dialog is ancestor number between + 1.
        EXPECT_EQ(top.windowOpacity(), between + 1 <= 5 ? 0.0 : 1.0) << between;
        // Accepting restores the opacity before the next pass builds a new chain.
        child.accept();
    }
}

TEST(VQDialog, SubWidgetsStackUnderTheTitleBar)
{
    VQDialog dialog(QStringLiteral("标题"), nullptr);
    auto* layout = qobject_cast<QVBoxLayout*>(dialog.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->itemAt(0)->widget(), dialog.titlebar());
    // The title bar is the first layout item, and each margin is 10.
    EXPECT_EQ(layout->contentsMargins(), QMargins(10, 10, 10, 10));

    QWidget content;
    dialog.addSubWidget(&content);
    // Sub-widgets go after the title bar, and removing one takes it out of the layout.
    EXPECT_EQ(layout->indexOf(&content), 1);
    dialog.removeSubWidget(&content);
    EXPECT_EQ(layout->indexOf(&content), -1);

    // Without a parent nothing changes; with one the dialog takes its size.
    const int items = layout->count();
    const QSize size = dialog.size();
    // With no parent, resizeToToParentDlg adds no item and keeps the size.
    dialog.resizeToToParentDlg();
    EXPECT_EQ(layout->count(), items);
    EXPECT_EQ(dialog.size(), size);

    QWidget parent;
    parent.resize(640, 480);
    VQDialog child(&parent);
    const int childItems = child.layout()->count();
    // With a 640 x 480 parent, it adds one layout item and takes the parent's size.
    child.resizeToToParentDlg();
    EXPECT_EQ(child.layout()->count(), childItems + 1);
    EXPECT_EQ(child.size(), QSize(640, 480));
}

TEST(VQStaticDialog, BottomHalfSizesTheDialog)
{
    VQStaticDialog dialog(QStringLiteral("标题"), nullptr);
    auto* half = new QFrame(&dialog);
    half->resize(400, 300);
    dialog.setBottomHalf(half);
    // The size is fixed at the half's size plus the dialog's frame: 400 + 10 + 10 = 420 wide and
    // 10 + 55 + 300 + 10 = 375 high, where 55 is the title bar's height.
    EXPECT_EQ(dialog.minimumSize(), QSize(420, 375));
    EXPECT_EQ(dialog.maximumSize(), QSize(420, 375));
    EXPECT_EQ(half->property("has_frame_radius").toInt(), 1);
    EXPECT_TRUE(half->styleSheet().contains(QStringLiteral("border-bottom-left-radius:12px")));

    dialog.show();
    EXPECT_EQ(dialog.titlebar()->geometry(), QRect(10, 10, 400, 55));
    // The half starts at y 64, the title bar's last row (10 + 55 - 1), so the two overlap by one
    // pixel.
    EXPECT_EQ(half->geometry(), QRect(10, 64, 400, 300));
}

TEST(VQStaticDialog, WithoutABottomHalfOrAfterItIsGone)
{
    VQStaticDialog dialog(QStringLiteral("标题"), nullptr);
    dialog.setBottomHalf(nullptr);
    dialog.resize(300, 200);
    dialog.show();
    // A null bottom half leaves the size as set: 300 wide minus two 10-pixel margins gives a
    // 280-wide title bar.
    EXPECT_EQ(dialog.titlebar()->geometry(), QRect(10, 10, 280, 55));

    auto* half = new QFrame(&dialog);
    half->resize(400, 300);
    dialog.setBottomHalf(half);
    // The half is deleted after being set, and the fixed size it brought is cleared by hand. The
    // later resize must still lay out the title bar at 500 - 20 = 480 wide, once processEvents has
    // run the pending layout.
    delete half;
    dialog.setMinimumSize(0, 0);
    dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.titlebar()->geometry(), QRect(10, 10, 480, 55));
}

TEST(VQStaticDialog, AcceptButtonGoesThroughTheGuard)
{
    struct Case {
        const char* name;
        bool hasGuard;
        bool guardSays;
        bool accepted;
    };
    // A button wired straight to onAcceptButtonClicked, with no guard, does not accept. With a
    // guard, the guard is asked once per click and its answer decides.
    const Case cases[] = {
        {"no guard", false, false, false},
        {"guard refuses", true, false, false},
        {"guard agrees", true, true, true},
    };
    for (const Case& c : cases) {
        VQStaticDialog dialog;
        QPushButton button(&dialog);
        int asked = 0;
        if (c.hasGuard)
            dialog.connectAccept(&button, [&] { ++asked; return c.guardSays; });
        else
            QObject::connect(&button, &QPushButton::clicked, &dialog, &VQStaticDialog::onAcceptButtonClicked);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        button.click();
        EXPECT_EQ(accepted.count(), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(asked, c.hasGuard ? 1 : 0) << c.name;
    }
}

TEST(VQStaticDialog, LaterGuardReplacesTheEarlier)
{
    VQStaticDialog dialog;
    QPushButton button(&dialog);
    int oldAsked = 0;
    int newAsked = 0;
    dialog.connectAccept(&button, [&] { ++oldAsked; return false; });
    dialog.connectAccept(&button, [&] { ++newAsked; return true; });
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    button.click();
    // Each call connected the button once more; both connections ask the new guard.
    EXPECT_EQ(oldAsked, 0);
    EXPECT_EQ(newAsked, 2);
    EXPECT_GE(accepted.count(), 1);
}

TEST(DialogShadow, DialogPanelHasAThinRingThatFadesOut)
{
    VQDialog dialog;
    dialog.resize(300, 200);
    // The dialog is grabbed without being shown, and the column at x 150 is read downward through
    // the top margin into the panel.
    const QImage image = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int x = 150;
    EXPECT_EQ(qAlpha(image.pixel(x, 2)), 0) << "outside the shadow";
    EXPECT_EQ(qAlpha(image.pixel(x, 7)), 0) << "beyond the second ring";
    EXPECT_GT(qAlpha(image.pixel(x, 8)), 0) << "the faint outer ring";
    EXPECT_LE(qAlpha(image.pixel(x, 8)), 12);
    const QRgb ring = image.pixel(x, 10);
    EXPECT_EQ(qAlpha(ring), 255);
    EXPECT_LT(qRed(ring), 250) << "the dark inner ring over the white panel";
    EXPECT_EQ(image.pixel(x, 100), qRgba(255, 255, 255, 255)) << "the panel";
}

namespace {

struct SoftShadowed : QWidget {
    // The translucent background keeps unpainted pixels at alpha 0, so the grab shows only what
    // drawShadow paints.
    SoftShadowed() { setAttribute(Qt::WA_TranslucentBackground); }
    void paintEvent(QPaintEvent*) override { drawShadow(this); }
};

} // namespace

TEST(DialogShadow, SoftShadowIsWideAndLight)
{
    SoftShadowed widget;
    widget.resize(300, 200);
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int x = 150;
    // Row 3 is clear, and the alpha at row 8 is above 0 but below row 12's, so the shadow fades
    // toward the outside.
    EXPECT_EQ(qAlpha(image.pixel(x, 3)), 0) << "beyond the ninth ring";
    EXPECT_GT(qAlpha(image.pixel(x, 8)), 0) << "glow ring";
    EXPECT_LT(qAlpha(image.pixel(x, 8)), qAlpha(image.pixel(x, 12))) << "fades outwards";
    EXPECT_EQ(image.pixel(x, 100), qRgba(255, 255, 255, 255)) << "the panel";
}

TEST(FindVequaWdt, NearestAncestorByExactClassName)
{
    VQDialog dialog;
    QWidget inner(&dialog);
    QWidget innermost(&inner);
    // A null start gives null. Otherwise the search begins at the given widget itself: "QWidget"
    // matches innermost at once and "VQDialog" is found two levels up. A name that matches
    // nothing, or matches only when case is ignored, returns the starting widget rather than null.
    EXPECT_EQ(findVequaWdt(QStringLiteral("VQDialog"), nullptr), nullptr);
    EXPECT_EQ(findVequaWdt(QStringLiteral("VQDialog"), &innermost), &dialog);
    EXPECT_EQ(findVequaWdt(QStringLiteral("QWidget"), &innermost), &innermost);
    EXPECT_EQ(findVequaWdt(QStringLiteral("vqdialog"), &innermost), &innermost);
    EXPECT_EQ(findVequaWdt(QStringLiteral("NoSuchWindow"), &inner), &inner);
}
