/*
 * Tests for the message boxes, the timed notice and warning banners, and the shade shown behind a
 * running dialog. Most prompts block in their own event loop until closed, so each test schedules
 * its check or answer with after(), a one-shot timer that fires inside that loop. The box is then
 * found by object name through visibleTopLevel or as QApplication::activeModalWidget.
 * buttonWithText, rowOf and spacersIn inspect the button row. Witness shows whether a given time
 * passed while a prompt waited, and HostDialog supplies a shown VQDialog with a nested child to
 * parent banners.
 */
#include "DlgTitleBar.h"
#include "InformMsgBox.h"
#include "NoticeDuring.h"
#include "OMessageBox.h"
#include "OShadowWdt.h"
#include "VQDialog.h"
#include "WarningMsgBox.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the first visible top-level widget with that object name, or nullptr; hidden leftovers
// from earlier tests are skipped.
QWidget* visibleTopLevel(const QString& objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Returns the first push button under box whose text equals text, or nullptr when none does.
QPushButton* buttonWithText(QWidget* box, const QString& text)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Returns the horizontal layout under box that holds button directly as an item, or nullptr.
QHBoxLayout* rowOf(QWidget* box, QWidget* button)
{
    for (QHBoxLayout* row : box->findChildren<QHBoxLayout*>()) {
        if (row->indexOf(button) >= 0)
            return row;
    }
    return nullptr;
}

// Counts only the spacer items directly in layout; a null layout must not be passed, so callers
// check rowOf's result first where it may fail.
int spacersIn(QLayout* layout)
{
    int spacers = 0;
    for (int i = 0; i < layout->count(); ++i)
        spacers += layout->itemAt(i)->spacerItem() ? 1 : 0;
    return spacers;
}

// Runs `step` once, `ms` after the call, inside whatever event loop runs then.
void after(int ms, std::function<void()> step)
{
    // The timer's context is qApp, so the step fires in whatever loop is running then, including a
    // prompt's nested one.
    QTimer::singleShot(ms, qApp, std::move(step));
}

// Notes when a time has come, as an event of the loop under test (cancelled
// with the object): a prompt that returned before it ended before that time.
class Witness : public QObject
{
public:
    // The timer's context is this, so destroying the witness cancels it. passed() stays false if
    // the prompt returned before ms had elapsed.
    explicit Witness(int ms) { QTimer::singleShot(ms, this, [this] { m_passed = true; }); }
    bool passed() const { return m_passed; }

private:
    bool m_passed = false;
};

} // namespace

// The two-text constructor supplies Yes and No buttons, styled through their "type" property. Yes
// is capped at 150 pixels wide, and its row holds exactly one spacer.
TEST(OMessageBox, TextBoxShowsMessageAndBothButtons)
{
    OMessageBox box(QStringLiteral("提示"), QStringLiteral("确定要删除这个文件吗？"), nullptr);
    auto* text = box.findChild<QPlainTextEdit*>(QStringLiteral("OMessageBox_msgTextEdit"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("确定要删除这个文件吗？"));
    EXPECT_GE(box.width(), 400);
    EXPECT_GE(box.height(), 250);

    QPushButton* yes = buttonWithText(&box, QStringLiteral("Yes"));
    QPushButton* no = buttonWithText(&box, QStringLiteral("No"));
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->property("type").toString(), QStringLiteral("dialog_blue"));
    EXPECT_EQ(no->property("type").toString(), QStringLiteral("dialog_write"));
    EXPECT_EQ(yes->maximumWidth(), 150);
    EXPECT_EQ(spacersIn(rowOf(&box, yes)), 1);
    EXPECT_FALSE(no->isHidden());
}

// With an empty no text, the No button stays in the row but hidden, and the row holds just two
// items, Yes then No, with no spacer. setNoText with text shows it, and with an empty text hides
// it again.
TEST(OMessageBox, EmptyNoTextLeavesTheYesButtonAlone)
{
    OMessageBox box(QStringLiteral("提示"), QStringLiteral("已保存"), QStringLiteral("知道了"), QString(), nullptr);
    QPushButton* yes = buttonWithText(&box, QStringLiteral("知道了"));
    ASSERT_NE(yes, nullptr);
    QHBoxLayout* row = rowOf(&box, yes);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(spacersIn(row), 0);
    ASSERT_EQ(row->count(), 2);
    QWidget* no = row->itemAt(1)->widget();
    EXPECT_TRUE(no->isHidden());

    box.setNoText(QStringLiteral("取消"));
    EXPECT_FALSE(no->isHidden());
    box.setNoText(QString());
    EXPECT_TRUE(no->isHidden());
}

// The message-only constructor hides the title bar and shows a picture label and a text label,
// both children of the message label, with no text edit.
TEST(OMessageBox, MessageOnlyBoxShowsThePictureBesideTheText)
{
    OMessageBox box(QStringLiteral("文件已被删除"), nullptr);
    EXPECT_TRUE(box.titlebar()->isHidden());
    auto* message = box.findChild<QLabel*>(QStringLiteral("OMessageBox_messageLabel"));
    ASSERT_NE(message, nullptr);
    auto* text = message->findChild<QLabel*>(QStringLiteral("OMessageBox_textLabel"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("文件已被删除"));
    auto* picture = message->findChild<QLabel*>(QStringLiteral("OMessageBox_pictureLabel"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << "the box's picture is compiled in";
    EXPECT_EQ(box.findChild<QPlainTextEdit*>(), nullptr);
}

// promptMsgBox blocks, so the answer is given 50 ms later from a timer. Yes returns 1, while No
// and the title bar's close button both return 0.
TEST(OMessageBox, PromptAnswersByTheButtonUsed)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> answer;
        int expected;
    };
    const Case cases[] = {
        {"yes", [](QWidget* box) { buttonWithText(box, QStringLiteral("Yes"))->click(); }, 1},
        {"no", [](QWidget* box) { buttonWithText(box, QStringLiteral("No"))->click(); }, 0},
        {"close button",
         [](QWidget* box) { box->findChild<QPushButton*>(QStringLiteral("close"))->click(); }, 0},
    };
    for (const Case& c : cases) {
        // The reference to c is still live when the timer fires, because promptMsgBox for this
        // same case has not returned yet.
        after(50, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            c.answer(box);
        });
        EXPECT_EQ(OMessageBox::promptMsgBox(QStringLiteral("提示"), QStringLiteral("继续吗？"), nullptr),
                  c.expected)
            << c.name;
    }
}

// Focus must start on the yes button ("确定"). Return or Space there answers 1, Tab then Space
// answers 0, and Escape answers 0. With no No button, Return still answers 1.
TEST(OMessageBox, OpensWithTheFocusOnYesAndAnswersByKeyboard)
{
    struct Case {
        const char* name;
        QString noText;
        QList<Qt::Key> keys;
        int expected;
    };
    const Case cases[] = {
        {"enter", QStringLiteral("取消"), {Qt::Key_Return}, 1},
        {"space", QStringLiteral("取消"), {Qt::Key_Space}, 1},
        {"tab to no", QStringLiteral("取消"), {Qt::Key_Tab, Qt::Key_Space}, 0},
        {"escape", QStringLiteral("取消"), {Qt::Key_Escape}, 0},
        {"yes alone", QString(), {Qt::Key_Return}, 1},
    };
    for (const Case& c : cases) {
        OMessageBox box(QStringLiteral("退出项目"), QStringLiteral("确定要退出项目吗?"), QStringLiteral("确定"), c.noText,
                        nullptr);
        const WidgetTestUtil::KeyboardAnswer answer = WidgetTestUtil::answerByKeys(&box, c.keys);
        EXPECT_EQ(answer.result, c.expected) << c.name;
        EXPECT_EQ(answer.focusedButton, QStringLiteral("确定")) << c.name;
    }
}

// prompt blocks for at least 2000 ms. The check at 300 ms sees the box with its text and picture,
// and after the prompt returns the box is no longer visible.
TEST(InformMsgBox, StaysTwoSecondsNeverLess)
{
    bool sawIt = false;
    after(300, [&] {
        QWidget* box = visibleTopLevel(QStringLiteral("InformMsgBox"));
        ASSERT_NE(box, nullptr);
        auto* text = box->findChild<QLabel*>(QStringLiteral("InformMsgBox_textLabel"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("保存成功"));
        auto* picture = box->findChild<QLabel*>(QStringLiteral("InformMsgBox_picLabel"));
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << "the notice picture is compiled in";
        sawIt = true;
    });
    QElapsedTimer clock;
    clock.start();
    InformMsgBox::prompt(QStringLiteral("保存成功"), nullptr);
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(visibleTopLevel(QStringLiteral("InformMsgBox")), nullptr);
}

// Closed before its time (here as soon as it shows), the notice ends its wait
// at once rather than staying its two seconds.
TEST(InformMsgBox, ClosedItGoesAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    // The prompt must return well before its 2000 ms, and the notice must be gone when it does.
    EXPECT_EQ(noticeDuring([] { InformMsgBox::prompt(QStringLiteral("保存成功"), nullptr); }),
              QStringLiteral("保存成功"));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(visibleTopLevel(QStringLiteral("InformMsgBox")), nullptr);
}

// Sized from its content: a long text wraps inside the panel and the picture
// keeps its size, with no style sheet to give the notice room.
TEST(InformMsgBox, NoticeIsSizedFromItsContent)
{
    const QString texts[] = {
        QStringLiteral("保存成功"),
        QStringLiteral("项目资料已保存。成员会在下一次同步时收到新的施工图纸、进度计划和现场照片，"
                       "请提醒相关负责人及时查看并确认。"),
    };
    for (const QString& text : texts) {
        // Starts as "not seen", so a check that never ran still fails the test.
        QStringList problems{QStringLiteral("not seen")};
        after(200, [&] {
            QWidget* box = visibleTopLevel(QStringLiteral("InformMsgBox"));
            ASSERT_NE(box, nullptr);
            problems = WidgetTestUtil::noticeFitProblems(box);
        });
        InformMsgBox::prompt(text, nullptr);
        EXPECT_TRUE(problems.isEmpty()) << text.toStdString() << ": " << problems.join("; ").toStdString();
    }
}

namespace {

// A dialog of the family with a child deep inside, the usual banner parent.
struct HostDialog {
    // Shows a 500 x 360 dialog with inner added as a sub widget. The destructor deletes through
    // the QPointer, which is null if a test already deleted the dialog, so no double delete
    // occurs.
    HostDialog()
    {
        dialog->addSubWidget(inner);
        dialog->setGeometry(200, 150, 500, 360);
        dialog->show();
    }
    ~HostDialog() { delete dialog.data(); }

    // Declared before inner, so the dialog already exists when inner is created as its child.
    QPointer<VQDialog> dialog = new VQDialog(QStringLiteral("新建任务"), nullptr);
    QWidget* inner = new QWidget(dialog);
};

} // namespace

// The banner must stand at the dialog's position plus (11, 65), be 500 - 22 = 478 wide, and show
// at 0.7 opacity. The prompt waits at least its 1500 ms.
TEST(WarningMsgBox, SitsUnderTheHostTitleBarForItsTime)
{
    HostDialog host;
    QRect seen;
    after(200, [&] {
        QWidget* banner = visibleTopLevel(QStringLiteral("WarningMsgBox"));
        ASSERT_NE(banner, nullptr);
        seen = QRect(banner->pos(), banner->size());
        EXPECT_NEAR(banner->windowOpacity(), 0.7, 0.01);
    });
    QElapsedTimer clock;
    clock.start();
    WarningMsgBox::prompt(QStringLiteral("任务名称不能为空"), host.inner, 1500);
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_EQ(seen.topLeft(), host.dialog->pos() + QPoint(11, 55 + 10));
    EXPECT_EQ(seen.width(), 500 - 22);
}

// With a plain widget as host, the banner keeps an unlimited maximum width and does not take the
// host's width minus 22.
TEST(WarningMsgBox, OutsideAnyDialogKeepsItsOwnPlaceAndWidth)
{
    QWidget plain;
    plain.setGeometry(300, 300, 600, 400);
    plain.show();
    bool checked = false;
    after(100, [&] {
        auto* banner = qobject_cast<WarningMsgBox*>(visibleTopLevel(QStringLiteral("WarningMsgBox")));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->maximumWidth(), QWIDGETSIZE_MAX);
        EXPECT_NE(banner->width(), 600 - 22);
        checked = true;
    });
    WarningMsgBox::promptRight(QStringLiteral("保存成功"), &plain, 300);
    EXPECT_TRUE(checked);
}

// Hovering the banner hides it, yet promptInfo still waits its full 800 ms.
TEST(WarningMsgBox, PointerOverTheBannerHidesItButThePromptWaits)
{
    HostDialog host;
    bool hidden = false;
    after(100, [&] {
        QWidget* banner = visibleTopLevel(QStringLiteral("WarningMsgBox"));
        ASSERT_NE(banner, nullptr);
        WidgetTestUtil::hover(banner, banner->mapToGlobal(QPoint(5, 5)));
        hidden = banner->isHidden();
    });
    QElapsedTimer clock;
    clock.start();
    WarningMsgBox::promptInfo(QStringLiteral("提示"), host.inner, 800);
    EXPECT_TRUE(hidden);
    EXPECT_GE(clock.elapsed(), 800);
}

// Clicking the host's close button at 150 ms must end a 5000 ms prompt before the 4000 ms witness
// fires.
TEST(WarningMsgBox, ClosingTheHostEndsThePromptAtOnce)
{
    HostDialog host;
    after(150, [&] { host.dialog->titlebar()->findChild<QPushButton*>(QStringLiteral("close"))->click(); });
    Witness mostOfItsTime(4000);
    WarningMsgBox::prompt(QStringLiteral("网络错误"), host.inner, 5000);
    EXPECT_FALSE(mostOfItsTime.passed());
    EXPECT_FALSE(host.dialog->isVisible());
}

// Deleting the host at 150 ms must end the prompt early. Afterwards the QPointer is null, so
// HostDialog does not delete the dialog again.
TEST(WarningMsgBox, HostDeletedMeanwhileEndsThePromptSafely)
{
    HostDialog host;
    after(150, [&] { delete host.dialog.data(); });
    Witness mostOfItsTime(4000);
    WarningMsgBox::prompt(QStringLiteral("网络错误"), host.inner, 5000);
    EXPECT_FALSE(mostOfItsTime.passed());
    EXPECT_TRUE(host.dialog.isNull());
}

// A negative time must end each of the three prompts at once. The same host serves all cases.
TEST(WarningMsgBox, ANegativeTimeEndsThePromptAtOnce)
{
    using Prompt = void (*)(const QString&, QWidget*, int);
    const struct {
        const char* name;
        Prompt prompt;
    } cases[] = {
        {"prompt", &WarningMsgBox::prompt},
        {"promptRight", &WarningMsgBox::promptRight},
        {"promptInfo", &WarningMsgBox::promptInfo},
    };
    HostDialog host;
    for (const auto& c : cases) {
        // Counts turns of the prompt's loop, not time: a prompt that is still
        // waiting after many turns is ended here and reported.
        int turns = 0;
        bool stuck = false;
        // An interval of 0 fires on each pass of the event loop, so turns counts passes of the
        // prompt's loop rather than milliseconds.
        QTimer watchdog;
        watchdog.setInterval(0);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (++turns < 500)
                return;
            // Hiding the banners lets a stuck prompt end so the loop can go on, and stuck records
            // the failure.
            for (WarningMsgBox* banner : host.dialog->findChildren<WarningMsgBox*>())
                banner->hideWdt();
            stuck = true;
        });
        watchdog.start();
        c.prompt(QStringLiteral("网络错误"), host.inner, -1);
        watchdog.stop();
        EXPECT_FALSE(stuck) << c.name;
    }
}

// execDlg with a null dialog returns 0 without showing the shade.
TEST(OShadowWdt, NullDialogReturnsAtOnce)
{
    QWidget host;
    OShadowWdt shade(QStringLiteral("QWidget"), &host);
    EXPECT_EQ(shade.execDlg(nullptr), 0);
    EXPECT_FALSE(shade.isVisible());
}

namespace {

// Q_OBJECT gives the class the meta-object name MainWindowLike, the string the shades below are
// created with; tst_messageboxes.moc is included at the end for it.
class MainWindowLike : public QWidget
{
    Q_OBJECT
};

} // namespace

// Created on a page inside the host, the shade takes the host as parent and its full 800 x 600
// size. execDlg returns 1 on accept and 0 on reject, and centres the dialog: (399, 299) minus half
// of 300 x 200 gives (249, 199).
TEST(OShadowWdt, CoversTheHostWhileTheDialogRuns)
{
    for (bool accept : {true, false}) {
        MainWindowLike host;
        host.resize(800, 600);
        host.show();
        QWidget page(&host);
        OShadowWdt shade(QStringLiteral("MainWindowLike"), &page);
        EXPECT_EQ(shade.parentWidget(), &host);
        EXPECT_EQ(shade.size(), QSize(800, 600));

        VQDialog dialog;
        dialog.resize(300, 200);
        bool shadeShown = false;
        after(300, [&] {
            shadeShown = shade.isVisible();
            if (accept)
                dialog.accept();
            else
                dialog.reject();
        });
        EXPECT_EQ(shade.execDlg(&dialog), accept ? 1 : 0);
        EXPECT_TRUE(shadeShown);
        // Centred on the shade: its centre is (399, 299).
        EXPECT_EQ(dialog.pos(), QPoint(399 - 150, 299 - 100));
    }
}

// The dialog is deleted at 30 ms or at 300 ms, and execDlg must return 0 with the shade hidden.
// The 3000 ms timer rejects the shade, so a hang shows up as rescued instead of stalling the run.
TEST(OShadowWdt, DialogDeletedByItsOwnerEndsTheShade)
{
    // Before the dialog runs (the shade waits 100 ms) and while it runs.
    for (int deleteAfterMs : {30, 300}) {
        MainWindowLike host;
        host.resize(800, 600);
        host.show();
        OShadowWdt shade(QStringLiteral("MainWindowLike"), &host);
        QPointer<VQDialog> dialog = new VQDialog;
        after(deleteAfterMs, [&] { delete dialog.data(); });
        // Rather a failure than a hang.
        bool rescued = false;
        QTimer::singleShot(3000, &shade, [&] {
            rescued = true;
            shade.reject();
        });
        EXPECT_EQ(shade.execDlg(dialog), 0) << deleteAfterMs;
        EXPECT_FALSE(rescued) << deleteAfterMs;
        EXPECT_FALSE(shade.isVisible()) << deleteAfterMs;
    }
}

#include "tst_messageboxes.moc"
