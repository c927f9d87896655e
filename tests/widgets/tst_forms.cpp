// Text editors, the line-edit context menu and the labelled form rows.
#include "CheckBoxFrm.h"
#include "ComboBoxFrm.h"
#include "DynamicComboxItemValueWidget.h"
#include "FocusLineedit.h"
#include "KXPlainTextEdit.h"
#include "KXRightClickMenu.h"
#include "LineEditFrm.h"
#include "PropertyItem.h"
#include "RadioBtnFrm.h"
#include "VQLabel.h"
#include "VQLineEdit.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QVBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows the window, makes it active and waits until it is, then focuses target; a widget in an
// inactive window would not report hasFocus. The ASSERTs only end this helper, so a caller that
// must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
void focusAndActivate(QWidget* window, QWidget* target)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    target->setFocus();
    ASSERT_TRUE(target->hasFocus());
}

// Sends a synthetic focus event straight to the widget, so its focus handlers run without the
// window being shown or active and without the real focus moving.
void sendFocus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

// WidgetTestUtil::release is handed a global position, so the widget-local point is mapped first.
void releaseOn(QWidget* widget, const QPoint& at)
{
    WidgetTestUtil::release(widget, widget->mapToGlobal(at));
}

// A popped-up menu is a top-level widget of its own, so it is found by scanning top-level widgets
// for the first visible QMenu; null when none is shown.
QMenu* visibleMenu()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(window))
            if (menu->isVisible())
                return menu;
    return nullptr;
}

// Flattens a menu to its action texts with each separator as "|", so a whole menu can be compared
// with one QStringList.
QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

TEST(VQLineEdit, ReportsReleasesOnlyWithTheStrongFocusFlag)
{
    VQLineEdit edit(nullptr);
    EXPECT_EQ(edit.objectName(), QStringLiteral("VQLineEdit"));
    QSignalSpy clicked(&edit, &VQLineEdit::clicked);
    // Without the flag a release is ignored; after setting it each release emits clicked once, so
    // two releases give a count of 2.
    releaseOn(&edit, QPoint(3, 3));
    EXPECT_EQ(clicked.count(), 0);
    edit.setHasStrongFocus(true);
    releaseOn(&edit, QPoint(3, 3));
    releaseOn(&edit, QPoint(4, 3));
    EXPECT_EQ(clicked.count(), 2);
}

TEST(FocusLineedit, KeepsTheFocusLookWhileItHoldsText)
{
    const QString focusSheet = QStringLiteral("QLineEdit{border:1px solid #d7d7d7;}");
    const QString normalSheet = QStringLiteral("QLineEdit{border:none;}");
    FocusLineedit edit(nullptr);
    edit.setFocusStyleSheet(focusSheet);
    edit.setNormalStyleSheet(normalSheet);
    EXPECT_TRUE(edit.styleSheet().isEmpty()) << "storing a sheet applies nothing";

    // Focus in applies the focus sheet; focus out applies the normal sheet only while the edit is
    // empty.
    sendFocus(&edit, QEvent::FocusIn);
    EXPECT_EQ(edit.styleSheet(), focusSheet);
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.styleSheet(), normalSheet) << "empty";

    sendFocus(&edit, QEvent::FocusIn);
    // With text present, losing focus keeps the focus look; only an explicit
    // applyNormalStyleSheet() restores the normal sheet.
    edit.setText(QStringLiteral("3号楼"));
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.styleSheet(), focusSheet) << "holding text";
    edit.applyNormalStyleSheet();
    EXPECT_EQ(edit.styleSheet(), normalSheet);
}

TEST(KXPlainTextEdit, ThePlaceholderMakesRoomForComposedText)
{
    QApplication::setCursorFlashTime(0); // a steady caret: painted on every paint
    QWidget window;
    auto* editor = new KXPlainTextEdit(&window);
    editor->setPlaceholderText(QStringLiteral("任务描述"));
    window.resize(300, 120);
    editor->resize(300, 120);
    focusAndActivate(&window, editor);

    // The placeholder is read after a forced paint, the point at which the test expects it to
    // reflect where the caret is.
    editor->grab();
    EXPECT_EQ(editor->placeholderText(), QStringLiteral("任务描述")) << "caret at the start";

    // An input method composes "rw" with its caret after the first letter.
    QList<QInputMethodEvent::Attribute> caretAfterFirst{{QInputMethodEvent::Cursor, 1, 1, QVariant()}};
    QInputMethodEvent composing(QStringLiteral("rw"), caretAfterFirst);
    // Composition moves the caret to column 1 without entering the document, yet the placeholder
    // must still step aside so it does not overlap the composed letters.
    QApplication::sendEvent(editor, &composing);
    editor->grab();
    EXPECT_TRUE(editor->placeholderText().isEmpty());
    EXPECT_TRUE(editor->document()->isEmpty()) << "composed text is not in the document yet";

    // The composition is cancelled: the caret is back at the start.
    QInputMethodEvent cancelled(QString(), {});
    QApplication::sendEvent(editor, &cancelled);
    editor->grab();
    EXPECT_EQ(editor->placeholderText(), QStringLiteral("任务描述"));

    // Typed text moves the caret on; deleting it brings the placeholder back.
    QTest::keyClicks(editor, QStringLiteral("ab"));
    editor->grab();
    EXPECT_TRUE(editor->placeholderText().isEmpty());
    // Two backspaces remove both typed letters, leaving the caret at the start again.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    editor->grab();
    EXPECT_EQ(editor->placeholderText(), QStringLiteral("任务描述"));
}

TEST(KXPlainTextEdit, OnlyACaretThatIsDrawnMovesThePlaceholder)
{
    QApplication::setCursorFlashTime(0);
    const struct {
        const char* name;
        bool readOnly;
        Qt::TextInteractionFlags flags;
        bool movesAside;
    } cases[] = {
        {"editable", false, Qt::TextEditorInteraction, true},
        {"read-only, mouse selection only", true, Qt::TextSelectableByMouse, false},
        {"read-only, keyboard selection", true, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard, true},
    };
    // Each case ends with the caret after "ab"; only a painted caret clears the placeholder, and a
    // read-only editor that is only mouse-selectable paints none.
    for (const auto& c : cases) {
        QWidget window;
        auto* editor = new KXPlainTextEdit(&window);
        window.resize(300, 120);
        editor->resize(300, 120);
        editor->setPlainText(QStringLiteral("ab"));
        editor->moveCursor(QTextCursor::End);
        editor->setPlaceholderText(QStringLiteral("hint"));
        editor->setReadOnly(c.readOnly);
        editor->setTextInteractionFlags(c.flags);
        focusAndActivate(&window, editor);
        editor->grab();
        EXPECT_EQ(editor->placeholderText().isEmpty(), c.movesAside) << c.name;
    }
}

TEST(KXRightClickMenu, EditEntriesWithoutRedoOrShortcutHints)
{
    // Clipboard text is what lets Paste be enabled in the second part of the test.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    const struct {
        const char* name;
        bool readOnly;
        QStringList entries;
    } cases[] = {
        {"editable", false,
         {QStringLiteral("&Undo"), QStringLiteral("|"), QStringLiteral("Cu&t"), QStringLiteral("&Copy"),
          QStringLiteral("&Paste"), QStringLiteral("Delete"), QStringLiteral("|"), QStringLiteral("Select All")}},
        {"read-only", true, {QStringLiteral("&Copy"), QStringLiteral("|"), QStringLiteral("Select All")}},
    };
    for (const auto& c : cases) {
        VQLineEdit edit(nullptr);
        edit.setText(QStringLiteral("3号楼"));
        edit.setReadOnly(c.readOnly);
        edit.show();
        // A mouse context-menu event with both local and global positions goes straight to the
        // edit, which pops up its menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&edit, &event);
        QPointer<QMenu> menu = visibleMenu();
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_EQ(entryTexts(menu), c.entries) << c.name;
        // No entry is highlighted when the menu opens.
        EXPECT_EQ(menu->activeAction(), nullptr) << c.name;
        menu->close();
        // The menu deletes itself on close by a deferred delete; flushing those events lets the
        // QPointer show whether it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(menu.isNull()) << c.name << ": deleted when closed";
    }

    // Enabling stays the line edit's own: paste by the clipboard, cut by a
    // selection, select all by the text.
    VQLineEdit edit(nullptr);
    edit.setText(QStringLiteral("abc"));
    // Selecting the first letter enables Cut, and the clipboard text set above enables Paste;
    // setText leaves nothing to undo.
    edit.setSelection(0, 1);
    edit.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    // The static entry point is called directly here, and the menu it shows is again found among
    // the top-level widgets.
    KXRightClickMenu::popupRightClickMenu(&edit, &event);
    QMenu* menu = visibleMenu();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Cu&t") || action->text() == QStringLiteral("&Paste"))
            EXPECT_TRUE(action->isEnabled()) << qPrintable(action->text());
        if (action->text() == QStringLiteral("&Undo"))
            EXPECT_FALSE(action->isEnabled());
    }
    menu->close();
}

// ---- Form rows -------------------------------------------------------------------

TEST(LineEditFrm, NamesLimitAndForwardedSignals)
{
    LineEditFrm row(QStringLiteral("项目名称"), nullptr);
    auto* label = row.findChild<VQLabel*>(QStringLiteral("LineEditFrm_Lbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("项目名称"));
    EXPECT_EQ(row.lineEditor()->objectName(), QStringLiteral("LineEditFrm_Edit"));

    QSignalSpy changed(&row, &LineEditFrm::textChanged);
    // 25 keys are typed but the line edit stops at 20 characters, so only 20 changes happen and
    // the row forwards each one as textChanged.
    QTest::keyClicks(row.lineEditor(), QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(row.text().length(), 20) << "at most 20 characters";
    EXPECT_EQ(changed.count(), 20);
    // Raising the limit and then setting text programmatically still reaches the row's signal,
    // which carries the new text.
    row.setMaxLength(30);
    row.setText(QStringLiteral("x"));
    EXPECT_EQ(changed.last().first().toString(), QStringLiteral("x"));

    // A picker row: every release on the line edit reports focusIn().
    QSignalSpy focusIn(&row, &LineEditFrm::focusIn);
    // As with VQLineEdit, a release on the line edit reports focusIn only after
    // setHasStrongFocus(true).
    releaseOn(row.lineEditor(), QPoint(3, 3));
    EXPECT_EQ(focusIn.count(), 0);
    row.setHasStrongFocus(true);
    releaseOn(row.lineEditor(), QPoint(3, 3));
    EXPECT_EQ(focusIn.count(), 1);
}

TEST(LineEditFrm, AReplacedLineEditIsTheCallersToConnect)
{
    LineEditFrm row(QStringLiteral("单位"), nullptr);
    // Guarded pointer to the built-in line edit, so the test can see it deleted when it is
    // replaced.
    QPointer<QLineEdit> first = row.lineEditor();
    auto* unit = new VQLabel(nullptr);
    row.addAttachWdt(unit);
    auto* replacement = new VQLineEdit(nullptr);
    row.resetLineEdit(replacement);
    // The old line edit goes by a deferred delete, so posted deletions are flushed before
    // checking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(row.lineEditor(), replacement);
    EXPECT_EQ(replacement->parent(), &row);
    EXPECT_EQ(replacement->objectName(), QStringLiteral("LineEditFrm_Edit"));
    auto* layout = static_cast<QHBoxLayout*>(row.layout());
    // The replacement takes the old edit's slot right after the label, and an attached widget
    // stays after it.
    EXPECT_EQ(layout->indexOf(replacement), 1);
    EXPECT_EQ(layout->indexOf(unit), 2);

    QSignalSpy changed(&row, &LineEditFrm::textChanged);
    QTest::keyClicks(replacement, QStringLiteral("a long text beyond twenty characters"));
    // The row does not connect the replacement: typing emits no textChanged from the row, and the
    // built-in edit's 20-character limit does not apply to it.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(row.text(), QStringLiteral("a long text beyond twenty characters")) << "no limit of its own";

    // A null replacement is ignored, and the current line edit stays.
    row.resetLineEdit(nullptr);
    EXPECT_EQ(row.lineEditor(), replacement);
}

TEST(RadioBtnFrm, APressOnTheRowChecksItsButton)
{
    QWidget window;
    auto* row = new RadioBtnFrm(QStringLiteral("项目经理"), &window);
    row->resize(240, 36);
    window.show();
    QSignalSpy clicked(row, &RadioBtnFrm::radioClicked);

    // A press in the row's margin, off the radio button, still checks it and emits radioClicked
    // once.
    WidgetTestUtil::press(row, row->mapToGlobal(QPoint(2, 2))); // the margin
    EXPECT_TRUE(row->isChecked());
    EXPECT_EQ(clicked.count(), 1);

    row->setChecked(false);
    QTest::mouseClick(row->editor(), Qt::LeftButton);
    EXPECT_TRUE(row->isChecked());
    EXPECT_EQ(clicked.count(), 2) << "a click on the button itself counts once";

    // The key argument is dropped; the value is shown as the label text.
    row->setKeyValue(QStringLiteral("ignored"), QStringLiteral("技术员"));
    EXPECT_EQ(row->value(), QStringLiteral("技术员"));
    EXPECT_EQ(row->findChild<VQLabel*>(QStringLiteral("RadioBtnFrm_Lbl"))->text(), QStringLiteral("技术员"));
    EXPECT_EQ(row->editor()->objectName(), QStringLiteral("RadioBtnFrm_Edit"));
}

TEST(CheckBoxFrm, KeyAndShownValue)
{
    CheckBoxFrm row(QStringLiteral("autorun"), QStringLiteral("开机自动启动"), nullptr);
    auto* label = row.findChild<VQLabel*>(QStringLiteral("CheckBoxFrm_Lbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("开机自动启动"));
    EXPECT_EQ(row.editor()->objectName(), QStringLiteral("CheckBoxFrm_Edit"));
    // The text sits in the separate label, so the check box itself carries none.
    EXPECT_TRUE(row.editor()->text().isEmpty());

    row.setKeyValue(QStringLiteral("autoUpdate"), QStringLiteral("自动更新"));
    EXPECT_EQ(label->text(), QStringLiteral("自动更新"));
    EXPECT_EQ(row.key(), QStringLiteral("autoUpdate"));
    EXPECT_EQ(row.value(), QStringLiteral("自动更新"));
    row.setChecked(Qt::Checked);
    EXPECT_TRUE(row.isChecked());
    row.setChecked(Qt::Unchecked);
    EXPECT_FALSE(row.isChecked());
}

TEST(ComboBoxFrm, TheDropDownIsTheCallers)
{
    ComboBoxFrm row(QStringLiteral("岗位"), nullptr);
    EXPECT_EQ(row.findChild<VQLabel*>(QStringLiteral("ComboBoxFrm_Lbl"))->text(), QStringLiteral("岗位"));
    // The row marks its combo box with the dynamic property no_frame set to 1.
    EXPECT_EQ(row.combobox()->property("no_frame").toInt(), 1);
    row.combobox()->add(QStringLiteral("项目经理"), 2);
    row.combobox()->add(QStringLiteral("施工员"), 6);
    row.combobox()->setCurrentIndex(1);
    EXPECT_EQ(row.currentText(), QStringLiteral("施工员"));
    EXPECT_EQ(row.currentIndex(), 1);
    // add() stores its second argument as the item's Qt::UserRole data.
    EXPECT_EQ(row.itemData(0, Qt::UserRole).toInt(), 2);
}

TEST(FormRows, TabGoesThroughTheRowsInTheirOrderIntoTheirEditors)
{
    // Built in the opposite order of the one the dialog sets on the rows; the
    // first row's line edit is replaced, as the new-project dialog does.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* done = new QPushButton(QStringLiteral("完成"), &window);
    auto* picker = new LineEditFrm(QStringLiteral("所在地"), &window);
    picker->setReadOnly(true);
    picker->setHasStrongFocus(true);
    auto* type = new ComboBoxFrm(QStringLiteral("类型"), &window);
    type->combobox()->add(QStringLiteral("住宅"), 1);
    type->combobox()->add(QStringLiteral("桥梁"), 2);
    // No type is chosen at the start, so Down later selects the first item.
    type->combobox()->setCurrentIndex(-1);
    auto* name = new LineEditFrm(QStringLiteral("名称"), &window);
    auto* suggesting = new VQLineEdit(&window);
    name->resetLineEdit(suggesting);
    for (QWidget* widget : std::initializer_list<QWidget*>{name, type, picker, done})
        column->addWidget(widget);
    // Tab order is set on the rows themselves; reaching a row must pass focus on to its editor.
    QWidget::setTabOrder(name, type);
    QWidget::setTabOrder(type, picker);
    QWidget::setTabOrder(picker, done);
    ASSERT_NO_FATAL_FAILURE(focusAndActivate(&window, name));
    ASSERT_EQ(QApplication::focusWidget(), suggesting) << "a row hands its focus to its editor";

    QTest::keyClicks(suggesting, QStringLiteral("west"));
    const QList<QWidget*> expected{type->combobox(), picker->lineEditor(), done, suggesting};
    // Each Tab moves from the current focus widget to the next row's editor; after the button it
    // wraps round to the replaced line edit of the first row.
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        if (next == type->combobox()) {
            // Down on the combo box with no current item picks index 0.
            QTest::keyClick(next, Qt::Key_Down);
            EXPECT_EQ(type->currentText(), QStringLiteral("住宅")) << "the type is chosen by keyboard";
        }
    }
    EXPECT_EQ(name->text(), QStringLiteral("west"));

    // The picker opens by Space or Enter as by a click; other keys change
    // nothing in a read-only row, and an editable row takes Space as text.
    QSignalSpy opened(picker, &LineEditFrm::focusIn);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A})
        QTest::keyClick(picker->lineEditor(), key);
    // Space, Return and Enter each emit focusIn, three in all; the A key is dropped because the
    // row is read-only.
    EXPECT_EQ(opened.count(), 3);
    EXPECT_TRUE(picker->text().isEmpty());
    name->setHasStrongFocus(true);
    QTest::keyClick(suggesting, Qt::Key_End); // Tab selected the text
    // Even with the strong focus flag set, an editable row inserts Space as text.
    QTest::keyClick(suggesting, Qt::Key_Space);
    EXPECT_EQ(name->text(), QStringLiteral("west "));
}

TEST(PropertyItem, LabelStretchEditor)
{
    auto* editor = new QCheckBox;
    PropertyItem row(QStringLiteral("自动更新"), editor, nullptr);
    EXPECT_EQ(row.objectName(), QStringLiteral("PropertyItem"));
    auto* layout = row.layout();
    // Three layout items in order: label, stretch spacer, editor.
    ASSERT_EQ(layout->count(), 3);
    auto* label = qobject_cast<VQLabel*>(layout->itemAt(0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("自动更新"));
    EXPECT_NE(layout->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(layout->itemAt(2)->widget(), editor);
    // The row takes the editor as its child and lays it out with no margins.
    EXPECT_EQ(editor->parent(), &row);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
}
