// The older build of the widget library: its own interface and the classes
// that behave apart from the newer build. Links oqtutils only.
#include "DatetimeItemValueWidget.h"
#include "FileDisplayWdt.h"
#include "InformMsgBox.h"
#include "KXDateTimeEdit.h"
#include "LocalClock.h"
#include "MemberJobEditFrm.h"
#include "MemberJobFrm.h"
#include "MilestoneTableWdt.h"
#include "OFramelessDlg.h"
#include "OMessageBox.h"
#include "RecommendItem.h"
#include "RecommendListFrm.h"
#include "RecommendScroll.h"
#include "VQButton.h"
#include "VQFileProperty.h"
#include "VQLabel.h"
#include "VQMessageBox.h"
#include "WarningMsgBox.h"
#include "WarningMsgBoxPrompt.h"
#include "WaitUntil.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `step` once, `ms` after the call, inside whatever event loop runs then.
void after(int ms, std::function<void()> step)
{
    // The functor form lets steps capture test locals by reference; each test then blocks in a
    // prompt the step itself closes, so those locals outlive the timer.
    QTimer::singleShot(ms, std::move(step));
}

QList<QPushButton*> shownButtons(QWidget* box)
{
    QList<QPushButton*> shown;
    // isVisibleTo judges visibility relative to the box, so buttons count before the box is shown;
    // buttons without text are left out.
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->isVisibleTo(box) && !button->text().isEmpty())
            shown << button;
    return shown;
}

} // namespace

TEST(OlderBuild, YearListRunsFiftyYearsAheadWithoutTheCap)
{
    // Fixing the clock at 2020-06-01 makes the year list predictable.
    LocalClock::setSource([] { return QDateTime(QDate(2020, 6, 1), QTime(8, 0)); });
    KXDateTimeEdit edit(true, nullptr);
    auto* years = qobject_cast<QComboBox*>(edit.layout()->itemAt(0)->widget());
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->itemData(0, Qt::UserRole).toInt(), 2000);
    // The list runs from 2000 to 2070, fifty years past the fixed year, each year stored under
    // Qt::UserRole.
    EXPECT_EQ(years->itemData(years->count() - 1, Qt::UserRole).toInt(), 2070);
    // The source is reset so later tests read the real time again.
    LocalClock::setSource(nullptr);
}

TEST(OlderBuild, DateTimeFieldChecksItsOwnRule)
{
    LocalClock::setSource([] { return QDateTime(QDate(2020, 6, 1), QTime(8, 0)); });
    struct Case {
        const char* name;
        int rule;
        QDateTime value;
        bool hidden;
        bool valid;
        int errors;
    };
    const QDateTime past(QDate(2020, 5, 31), QTime(8, 0));
    const QDateTime future(QDate(2020, 6, 2), QTime(8, 0));
    // Rule 1 rejects a value before the fixed now, rule 2 accepts the same past value, and a
    // hidden field is valid without calling its error callback.
    const Case cases[] = {
        {"no rule", 0, past, false, true, 0},
        {"rule 1, past", 1, past, false, false, 1},
        {"rule 1, future", 1, future, false, true, 0},
        {"rule 2, past", 2, past, false, true, 0},
        {"rule 1, hidden", 1, past, true, true, 0},
    };
    for (const Case& c : cases) {
        QWidget host;
        auto* field = new DatetimeItemValueWidget(QStringLiteral("deadline"), QVariant(), &host);
        int errors = 0;
        if (c.rule != 0)
            field->setVerifyRule(c.rule, [&errors] { ++errors; });
        field->setValue(c.value);
        // The host is shown first so the field's visibility follows c.hidden alone.
        host.show();
        field->setHidden(c.hidden);
        EXPECT_EQ(field->isVaild(), c.valid) << c.name;
        EXPECT_EQ(errors, c.errors) << c.name;
        // A second check calls the error callback again, so a failure is reported on every check,
        // not once.
        field->isVaild();
        EXPECT_EQ(errors, 2 * c.errors) << c.name << ": once per check";
    }
    LocalClock::setSource(nullptr);
}

TEST(OlderBuild, WarningPromptBlocksUntilItsOneButton)
{
    bool checked = false;
    // The step runs 200 ms in, inside the prompt's modal loop, and finds the box as the active
    // modal widget.
    after(200, [&] {
        auto* box = qobject_cast<WarningMsgBoxPrompt*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        const QList<QPushButton*> buttons = shownButtons(box);
        ASSERT_EQ(buttons.size(), 1);
        // The warning prompt offers one labelled button, "Ok"; clicking it ends the modal loop.
        EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Ok"));
        checked = true;
        buttons.at(0)->click();
    });
    QElapsedTimer clock;
    clock.start();
    // prompt blocks until the step clicks, so on return checked is true and at least 200 ms have
    // passed.
    WarningMsgBoxPrompt::prompt(QStringLiteral("文件不存在"), nullptr);
    EXPECT_TRUE(checked);
    EXPECT_GE(clock.elapsed(), 200);
}

TEST(OlderBuild, InformationIsABoxTheUserCloses)
{
    bool stillOpen = false;
    // Past the newer notice's 2000 ms the box is still there.
    after(2100, [&] {
        auto* box = qobject_cast<InformMsgBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Visibility is read before the one button is clicked; prompt returns only after that
        // click.
        stillOpen = box->isVisible();
        const QList<QPushButton*> buttons = shownButtons(box);
        ASSERT_EQ(buttons.size(), 1);
        buttons.at(0)->click();
    });
    InformMsgBox::prompt(QStringLiteral("保存成功"), nullptr);
    EXPECT_TRUE(stillOpen);
}

TEST(OlderBuild, QuestionBoxStacksTextAndButtons)
{
    OMessageBox box(QStringLiteral("删除"), QStringLiteral("确定删除吗？"), nullptr);
    auto* text = box.findChild<QPlainTextEdit*>(QStringLiteral("OMessageBox_msgTextEdit"));
    ASSERT_NE(text, nullptr);
    QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    QPushButton* yes = nullptr;
    for (QPushButton* b : buttons)
        if (b->text() == QStringLiteral("Yes"))
            yes = b;
    ASSERT_NE(yes, nullptr);
    // Yes may stretch to any width, is at least 30 pixels high, and sits right below the message
    // in the same vertical layout, spaced 15 pixels.
    EXPECT_EQ(yes->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(yes->minimumHeight(), 30);
    QVBoxLayout* column = nullptr;
    // The layout holding the message is searched for among all vertical layouts of the box.
    for (QVBoxLayout* layout : box.findChildren<QVBoxLayout*>())
        if (layout->indexOf(text) >= 0)
            column = layout;
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->indexOf(yes), column->indexOf(text) + 1);
    EXPECT_EQ(column->spacing(), 15);
}

TEST(OlderBuild, ConfirmButtonsKeepTheirNames)
{
    VQMessageBox box(QStringLiteral("确定？"), QStringLiteral("取消"), QStringLiteral("确定"), nullptr);
    auto* cancel = box.findChild<VQButton*>(QStringLiteral("VQMessageBox_cancel"));
    auto* confirm = box.findChild<VQButton*>(QStringLiteral("VQMessageBox_confirm"));
    ASSERT_TRUE(cancel && confirm);
    // The four-argument form shows cancel and confirm; confirm carries no "type" property and no
    // width cap.
    EXPECT_FALSE(confirm->property("type").isValid());
    EXPECT_EQ(confirm->maximumWidth(), QWIDGETSIZE_MAX);
    VQMessageBox single(QStringLiteral("确定？"), QStringLiteral("好"), nullptr);
    // The three-argument form has one button, so cancel is hidden.
    EXPECT_TRUE(single.findChild<VQButton*>(QStringLiteral("VQMessageBox_cancel"))->isHidden());
}

TEST(OlderBuild, PropertySheetIsAFrameAnyButtonDrags)
{
    auto* sheet = new VQFileProperty(nullptr);
    // The sheet is a plain frame rather than a QDialog and deletes itself on close.
    EXPECT_EQ(qobject_cast<QDialog*>(sheet), nullptr);
    EXPECT_TRUE(sheet->testAttribute(Qt::WA_DeleteOnClose));
    sheet->move(100, 100);
    sheet->show();
    const QPoint start = sheet->mapToGlobal(QPoint(20, 20));
    // A right-button press starts a drag: moving by (30, 20) takes the sheet from (100, 100) to
    // (130, 120), and 10 pixels more to (140, 120).
    WidgetTestUtil::press(sheet, start, Qt::RightButton);
    WidgetTestUtil::sendMouse(sheet, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(sheet->pos(), QPoint(130, 120));
    WidgetTestUtil::sendMouse(sheet, QEvent::MouseMove, start + QPoint(40, 20), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(sheet->pos(), QPoint(140, 120));
    WidgetTestUtil::release(sheet, start + QPoint(40, 20), Qt::RightButton);
    // After the release a hover moves nothing, so the drag ends with the button.
    WidgetTestUtil::hover(sheet, start + QPoint(90, 90));
    EXPECT_EQ(sheet->pos(), QPoint(140, 120));

    QStringList captions;
    for (VQLabel* label : sheet->findChildren<VQLabel*>())
        captions << label->text();
    // Captions keep their padding spaces exactly.
    EXPECT_TRUE(captions.contains(QStringLiteral("上传人:  ")));
    EXPECT_TRUE(captions.contains(QStringLiteral("位    置:")));
    sheet->close(); // deletes it
}

TEST(OlderBuild, FramelessDialogIsNotModalAndMovesAfterAPress)
{
    OFramelessDlg dialog;
    EXPECT_FALSE(dialog.isModal());
    dialog.resize(300, 200);
    dialog.move(200, 200);
    dialog.show();
    const QPoint inside = dialog.mapToGlobal(QPoint(150, 100));
    // A drag that never pressed moves nothing.
    WidgetTestUtil::dragTo(&dialog, inside + QPoint(10, 10));
    EXPECT_EQ(dialog.pos(), QPoint(200, 200));
    // After a press, dragging by (25, 15) moves the frame from (200, 200) to (225, 215).
    WidgetTestUtil::press(&dialog, inside);
    WidgetTestUtil::dragTo(&dialog, inside + QPoint(25, 15));
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(225, 215));
    WidgetTestUtil::release(&dialog, inside + QPoint(25, 15));
}

TEST(OlderBuild, RecommendationRowsHaveOneTextAndNoKeys)
{
    RecommendListFrm list;
    list.addItem(QStringLiteral("滨江花园"), 12, QStringLiteral("a"));
    list.addItem(QStringLiteral("城西银泰"), 3, QStringLiteral("b"));
    list.show();
    QSignalSpy spy(&list, &RecommendListFrm::itemClicked);
    // Down and Return reach the list but emit no itemClicked: rows answer the mouse only.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&list, &down);
    QApplication::sendEvent(&list, &enter);
    EXPECT_EQ(spy.count(), 0);
    RecommendItem* second = list.findChildren<RecommendItem*>().at(1);
    // A press and release on the second row emits itemClicked once with that row's key, the third
    // argument of addItem.
    WidgetTestUtil::press(second, second->mapToGlobal(QPoint(3, 3)));
    WidgetTestUtil::release(second, second->mapToGlobal(QPoint(3, 3)));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("b"));
    EXPECT_FALSE(list.isHidden()) << "the older list leaves hiding to its owner";

    RecommendScroll scroll;
    // The scroll area is capped at 400 pixels high.
    EXPECT_EQ(scroll.maximumHeight(), 400);
}

TEST(OlderBuild, MemberPickerIsAFrameAndTheMemberLineUnstyled)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* picker = new MemberJobEditFrm(false, QStringLiteral("施工员"), &page);
    layout->addWidget(picker);
    // The last argument selects the user, so getSelectUsers returns its id.
    picker->addUser(QStringLiteral("1"), QStringLiteral("张三"), true);
    auto* box = picker->findChild<QCheckBox*>(QStringLiteral("MemberJobEditFrm_Member"));
    ASSERT_NE(box, nullptr);
    // The member check box is a direct child of the picker.
    EXPECT_EQ(box->parentWidget(), picker);
    EXPECT_EQ(picker->getSelectUsers(), QStringList{QStringLiteral("1")});

    MemberJobFrm frame(QStringLiteral("施工员"));
    auto* line = frame.findChild<VQLabel*>(QStringLiteral("MemberJobFrm_MemLbl"));
    // The member label carries no style sheet before or after a user is added.
    EXPECT_TRUE(line->styleSheet().isEmpty());
    frame.addUser(QStringLiteral("1"), QStringLiteral("张三"));
    EXPECT_EQ(line->text(), QStringLiteral("张三"));
    EXPECT_TRUE(line->styleSheet().isEmpty());
    // clearUserList empties both the label text and the id list.
    frame.clearUserList();
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_TRUE(frame.getUserIdList().isEmpty());
}

TEST(OlderBuild, HoverClearsTheMilestoneTablesCurrentCell)
{
    MilestoneTableWdt table;
    table.setMilestoneList({{QStringLiteral("开工"), QDate(2016, 3, 1)}, {QStringLiteral("验收"), QDate(2016, 9, 1)}});
    table.resize(800, 200);
    table.show();
    // A current cell is set first so the hover can be seen to clear it.
    table.setCurrentCell(0, 1);
    ASSERT_NE(table.currentItem(), nullptr);
    const QPoint over = table.visualRect(table.model()->index(1, 1)).center();
    WidgetTestUtil::hover(table.viewport(), table.viewport()->mapToGlobal(over));
    // Hovering row 1 clears the current item and colours row 1's cells (220, 230, 240).
    EXPECT_EQ(table.currentItem(), nullptr);
    EXPECT_EQ(table.item(1, 0)->background().color(), QColor(220, 230, 240));
}

TEST(OlderBuild, WarningBannerLeavesRoomAboveAndBelow)
{
    VQLabel host(nullptr);
    WarningMsgBox banner(&host);
    ASSERT_NE(banner.layout(), nullptr);
    // The banner's layout keeps 15 pixels above and 35 below, none at the sides.
    EXPECT_EQ(banner.layout()->contentsMargins(), QMargins(0, 15, 0, 35));
}

TEST(OlderBuild, FileTileShowsNameProgressAndCloseMark)
{
    QWidget page;
    auto* tile = new FileDisplayWdt(QStringLiteral("/tmp/施工图纸-结构设计说明第三版.dwg"), &page);
    page.show();
    auto* name = tile->findChild<VQLabel*>(QStringLiteral("FileDisplayWdt_fileNameLabel"));
    auto* progress = tile->findChild<QProgressBar*>(QStringLiteral("FileDisplayWdt_progress"));
    auto* close = tile->findChild<VQLabel*>(QStringLiteral("FileDisplayWdt_m_close"));
    ASSERT_TRUE(name && progress && close);
    // The long name is shortened but keeps its end, so it ends in "...dwg"; the picture label
    // keeps the full path in its filepath property.
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("...dwg"))) << name->text().toStdString();
    EXPECT_EQ(tile->findChild<VQLabel*>(QStringLiteral("FileDisplayWdt_picLbl"))->property("filepath").toString(),
              QStringLiteral("/tmp/施工图纸-结构设计说明第三版.dwg"));

    // The progress bar is hidden at first, shown for a partial value and hidden again at 100.
    EXPECT_TRUE(progress->isHidden());
    tile->setProgressValue(40);
    EXPECT_FALSE(progress->isHidden());
    EXPECT_EQ(progress->value(), 40);
    tile->setProgressValue(100);
    EXPECT_TRUE(progress->isHidden());

    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // Entering the tile shows the close mark and sets the tool tip to the file name without its
    // folder.
    QApplication::sendEvent(tile, &enter);
    EXPECT_FALSE(close->isHidden());
    EXPECT_EQ(tile->toolTip(), QStringLiteral("施工图纸-结构设计说明第三版.dwg"));
    QSignalSpy removed(tile, &FileDisplayWdt::removeWdt);
    WidgetTestUtil::press(close, close->mapToGlobal(QPoint(1, 1)));
    // removeWdt arrives through a queued call, so nothing is seen until queued events have run; it
    // then carries the tile itself.
    EXPECT_EQ(removed.count(), 0); // queued
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<FileDisplayWdt*>(), tile);
    // Leaving the tile hides the close mark again.
    QApplication::sendEvent(tile, &leave);
    EXPECT_TRUE(close->isHidden());

    // After disabledEdit, entering no longer shows the close mark.
    tile->disabledEdit();
    QApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(close->isHidden());
}
