/*
 * Google Test cases for the list widgets: the RecommendListFrm suggestion panel with its keyboard
 * walk, how it reports a value and hides, and how it starts over; its rows (RecommendItem) and the
 * scroll area that wraps it (RecommendScroll); KXListWidget rows, where only markup rows report
 * their value, through the queue; the two view modes of OListWidget; and the one-pixel KXLine. The
 * helpers send key presses and full clicks synchronously. Panel builds a shown, active panel of
 * three rows whose values are "a", "b" and "c". Checks on reports made from labels must first wait
 * for queued events.
 */
#include "KXLine.h"
#include "KXListWidget.h"
#include "KXScrollArea.h"
#include "OListWidget.h"
#include "RecommendItem.h"
#include "RecommendListFrm.h"
#include "RecommendScroll.h"
#include "ShownText.h"
#include "VQLabel.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends only a key press, with no release, so a test sees exactly what the press does.
void key(QWidget* widget, int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Sends a press and then a release at (3, 3). The release names no held buttons, because none are
// held once the left button comes up.
void click(QWidget* widget)
{
    const QPoint at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// findChildren searches recursively and returns rows in the order they were added, so index 0 is
// the first addItem.
QList<RecommendItem*> rows(const RecommendListFrm& list)
{
    return list.findChildren<RecommendItem*>();
}

// A shown panel of three suggestions with the values "a", "b" and "c".
struct Panel
{
    // Per the tests below, addItem takes a name, an optional tip, a count and a value. Making the
    // panel the active window lets focus moves take effect, and TheSelectionIsTheFocusedRow
    // depends on that.
    Panel()
    {
        list.addItem(QStringLiteral("滨江花园"), QString(), 12, QStringLiteral("a"));
        list.addItem(QStringLiteral("城西银泰"), QStringLiteral("杭州市"), 3, QStringLiteral("b"));
        list.addItem(QStringLiteral("江南大道"), QString(), 7, QStringLiteral("c"));
        list.show();
        QApplication::setActiveWindow(&list);
    }
    RecommendListFrm list;
};

} // namespace

// Focus-in selects the first row. Down and Up move and wrap, other keys do nothing, and Return
// reports the current row's value and hides the panel. For example, three Downs from "a" pass "b"
// and "c" and come back to "a".
TEST(RecommendListFrm, ArrowKeysWrapAndReturnReportsTheCurrentRow)
{
    struct Case {
        const char* name;
        QList<int> keys;
        const char* reported;
    };
    const Case cases[] = {
        {"first after focus", {}, "a"},
        {"down", {Qt::Key_Down}, "b"},
        {"down past the last wraps", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "a"},
        {"up on the first goes to the last", {Qt::Key_Up}, "c"},
        {"other keys change nothing", {Qt::Key_Down, Qt::Key_Left, Qt::Key_A}, "b"},
    };
    for (const Case& c : cases) {
        Panel panel;
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&panel.list, &focusIn);
        for (int code : c.keys)
            key(&panel.list, code);
        // The spy is made after the moves, so only Return can emit.
        QSignalSpy spy(&panel.list, &RecommendListFrm::itemClicked);
        key(&panel.list, Qt::Key_Return);
        ASSERT_EQ(spy.count(), 1) << c.name;
        EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromLatin1(c.reported)) << c.name;
        EXPECT_TRUE(panel.list.isHidden()) << c.name;
    }
}

// Each key the panel handles must be accepted. Otherwise the dialog would take the Return and
// press its default button, giving a second, unwanted action.
TEST(RecommendListFrm, AKeyItHandledGoesNoFurther)
{
    // The panel sits in a dialog whose default button Return would press.
    QDialog dialog;
    QPushButton complete(QStringLiteral("Complete"), &dialog);
    complete.setDefault(true);
    RecommendListFrm list(&dialog);
    list.addItem(QStringLiteral("滨江花园"), QString(), 12, QStringLiteral("a"));
    list.addItem(QStringLiteral("城西银泰"), QString(), 3, QStringLiteral("b"));
    dialog.show();
    list.show();
    QSignalSpy pressed(&complete, &QPushButton::clicked);
    QSignalSpy reported(&list, &RecommendListFrm::itemClicked);
    for (int code : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&list, &press);
        EXPECT_TRUE(press.isAccepted()) << code;
    }
    EXPECT_EQ(reported.count(), 1);
    EXPECT_EQ(pressed.count(), 0);
}

// The selection is keyboard focus: after one Down, the application's focus widget is the second
// row itself.
TEST(RecommendListFrm, TheSelectionIsTheFocusedRow)
{
    Panel panel;
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&panel.list, &focusIn);
    key(&panel.list, Qt::Key_Down);
    const QList<RecommendItem*> items = rows(panel.list);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), items.at(1));
}

// With no rows, Return and Down do nothing. resetItemList removes the rows and starts the walk
// again, so the first row added after it is the one Return reports, even after a Down before the
// reset. The values here are ints and come back through toInt.
TEST(RecommendListFrm, ReturnOnAnEmptyPanelDoesNothingAndResetStartsAgain)
{
    RecommendListFrm list;
    QSignalSpy spy(&list, &RecommendListFrm::itemClicked);
    key(&list, Qt::Key_Return);
    key(&list, Qt::Key_Down);
    EXPECT_EQ(spy.count(), 0);

    list.addItem(QStringLiteral("one"), QString(), 1, 1);
    list.addItem(QStringLiteral("two"), QString(), 2, 2);
    key(&list, Qt::Key_Down);
    list.resetItemList();
    EXPECT_TRUE(rows(list).isEmpty());
    list.addItem(QStringLiteral("three"), QString(), 3, 3);
    key(&list, Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
}

// A click on the row or on either of its two labels reports "b" once. The panel is shown again on
// each pass because every report hides it.
TEST(RecommendListFrm, AClickOnAnyPartReportsTheRowValueOnce)
{
    Panel panel;
    RecommendItem* second = rows(panel.list).at(1);
    const QList<VQLabel*> labels = second->findChildren<VQLabel*>(QStringLiteral("RecommendItem_Lbl"));
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels.at(1)->text(), QStringLiteral("3"));
    for (QWidget* target : {static_cast<QWidget*>(second), static_cast<QWidget*>(labels.at(0)),
                            static_cast<QWidget*>(labels.at(1))}) {
        panel.list.show();
        QSignalSpy spy(&panel.list, &RecommendListFrm::itemClicked);
        click(target);
        // The labels report queued.
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
        ASSERT_EQ(spy.count(), 1) << target->metaObject()->className();
        EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("b"));
        EXPECT_TRUE(panel.list.isHidden());
    }
}

TEST(RecommendListFrm, RowsCarryTheirToolTipOnlyWhenGiven)
{
    Panel panel;
    const QList<RecommendItem*> items = rows(panel.list);
    EXPECT_TRUE(items.at(0)->toolTip().isEmpty());
    EXPECT_EQ(items.at(1)->toolTip(), QStringLiteral("杭州市"));
    EXPECT_EQ(panel.list.width(), 290);
    EXPECT_EQ(panel.list.maximumHeight(), 215);
}

// The name is shown exactly as given, tags included, not rendered. A count below zero shows as
// "-".
TEST(RecommendItem, TheNameShowsAsText)
{
    const QString name = QStringLiteral("<b>滨江</b><img src=\"x.png\">");
    RecommendItem item(name, 4, QStringLiteral("a"));
    const QList<VQLabel*> labels = item.findChildren<VQLabel*>(QStringLiteral("RecommendItem_Lbl"));
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(ShownText::ofLabel(labels.at(0)), name);
    EXPECT_EQ(labels.at(1)->text(), QStringLiteral("4"));

    RecommendItem unknown(name, -1, QStringLiteral("b"));
    EXPECT_EQ(unknown.findChildren<VQLabel*>(QStringLiteral("RecommendItem_Lbl")).at(1)->text(), QStringLiteral("-"))
        << "a member count below zero";
}

// The scroll area holds a RecommendListFrm as its widget, passes its rows' clicks on as its own
// itemClicked, and resetItemList empties that list.
TEST(RecommendScroll, ForwardsItemsAndTheirClicks)
{
    RecommendScroll scroll;
    EXPECT_EQ(scroll.maximumHeight(), 220);
    EXPECT_EQ(scroll.objectName(), QStringLiteral("KXScrollArea"));
    scroll.addItem(QStringLiteral("one"), QString(), 1, QStringLiteral("x"));
    auto* list = qobject_cast<RecommendListFrm*>(scroll.widget());
    ASSERT_NE(list, nullptr);
    QSignalSpy spy(&scroll, &RecommendScroll::itemClicked);
    click(rows(*list).at(0));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("x"));
    scroll.resetItemList();
    EXPECT_TRUE(rows(*list).isEmpty());
}

// Both rows get a VQLabel as their item widget, and add() also stores the value under
// Qt::UserRole. Only the markup row's click emits clickedItem_s, and only once queued events have
// run, so the count is still zero right after the clicks.
TEST(KXListWidget, OnlyHtmlRowsReportTheirValueQueued)
{
    KXListWidget list;
    list.resize(200, 200);
    list.add(QStringLiteral("plain"), 1);
    list.addHtmlText(QStringLiteral("<b>rich</b>"), 2);
    QSignalSpy spy(&list, &KXListWidget::clickedItem_s);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("plain"));
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), 1);
    auto* plain = qobject_cast<VQLabel*>(list.itemWidget(list.item(0)));
    auto* rich = qobject_cast<VQLabel*>(list.itemWidget(list.item(1)));
    ASSERT_TRUE(plain && rich);
    EXPECT_EQ(rich->objectName(), QStringLiteral("KXListWidget"));
    EXPECT_EQ(rich->text(), QStringLiteral("<b>rich</b>"));

    click(plain);
    click(rich);
    EXPECT_EQ(spy.count(), 0); // queued: not yet
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
}

// Escaped server text without a highlight holds no tag, but is still markup.
TEST(KXListWidget, HtmlRowsAreMarkupEvenWithoutATag)
{
    KXListWidget list;
    list.addHtmlText(QStringLiteral("滨江 &amp; 城西 &quot;东&quot;"), 1);
    auto* row = qobject_cast<VQLabel*>(list.itemWidget(list.item(0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ShownText::ofLabel(row), QStringLiteral("滨江 & 城西 \"东\""));
}

// The smaller view is a list with 25-pixel icons on a 30-pixel grid. The larger view goes back to
// icon mode, and its spacing of 10 is checked too.
TEST(OListWidget, SwitchesBetweenIconsAndAList)
{
    OListWidget list;
    list.onChangeViewSmaller();
    EXPECT_EQ(list.viewMode(), QListView::ListMode);
    EXPECT_EQ(list.iconSize(), QSize(25, 25));
    EXPECT_EQ(list.gridSize(), QSize(30, 30));
    list.onChangeViewLarger();
    EXPECT_EQ(list.viewMode(), QListView::IconMode);
    EXPECT_EQ(list.iconSize(), QSize(90, 90));
    EXPECT_EQ(list.gridSize(), QSize(140, 140));
    EXPECT_EQ(list.spacing(), 10);
}

// A horizontal line is at most 1 pixel tall, and a vertical one at most 1 pixel wide, with a plain
// shadow. The name constructor replaces the default "KXLine".
TEST(KXLine, IsOnePixelAcross)
{
    KXLine horizontal(QFrame::HLine);
    KXLine vertical(QStringLiteral("Sep"), QFrame::VLine);
    EXPECT_EQ(horizontal.maximumHeight(), 1);
    EXPECT_EQ(horizontal.objectName(), QStringLiteral("KXLine"));
    EXPECT_EQ(vertical.maximumWidth(), 1);
    EXPECT_EQ(vertical.objectName(), QStringLiteral("Sep"));
    EXPECT_EQ(vertical.frameShadow(), QFrame::Plain);
}
