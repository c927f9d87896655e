// The confirm box, the file property sheet with its name eliding, the tab
// widget and the tool strip.
#include "CustomTabStyle.h"
#include "DlgTitleBar.h"
#include "ElideText.h"
#include "TabWidget.h"
#include "ToolbarFrame.h"
#include "VQButton.h"
#include "VQFileProperty.h"
#include "VQLabel.h"
#include "VQMessageBox.h"
#include "WidgetTestUtil.h"

#include "WaitUntil.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

VQButton* button(const VQMessageBox& box, const QString& text)
{
    // findChildren searches the whole tree, so the parent check keeps only buttons placed directly
    // on the box. The first match is returned, or nullptr when none has the text.
    for (VQButton* b : box.findChildren<VQButton*>())
        if (b->parent() == &box && b->text() == text)
            return b;
    return nullptr;
}

QStringList shownButtons(const VQMessageBox& box)
{
    QStringList texts;
    // Looks only at direct children, and isHidden reflects explicit hiding, so this works before
    // the box is shown; the order follows the order in which the buttons were created.
    for (VQButton* b : box.findChildren<VQButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->isHidden())
            texts << b->text();
    return texts;
}

int widthOf(const QString& text, const QWidget* widget)
{
    // The pixel width of the text in the widget's current font, the same measure the elide limits
    // are given in.
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

} // namespace

TEST(VQMessageBox, ButtonsWithTextShow)
{
    VQMessageBox both(QStringLiteral("确定要放弃吗?"), QStringLiteral("取消"), QStringLiteral("放弃"), nullptr);
    EXPECT_EQ(both.objectName(), QStringLiteral("VQMessageBox"));
    EXPECT_TRUE(both.titlebar()->isHidden());
    EXPECT_EQ(shownButtons(both), (QStringList{QStringLiteral("取消"), QStringLiteral("放弃")}));
    VQButton* cancel = button(both, QStringLiteral("取消"));
    VQButton* confirm = button(both, QStringLiteral("放弃"));
    ASSERT_TRUE(cancel && confirm);
    EXPECT_EQ(cancel->objectName(), QStringLiteral("VQButton"));
    EXPECT_EQ(cancel->property("type").toString(), QStringLiteral("dialog_write"));
    EXPECT_EQ(confirm->property("type").toString(), QStringLiteral("dialog_blue"));
    EXPECT_EQ(confirm->maximumWidth(), 180);
    auto* message = both.findChild<VQLabel*>(QStringLiteral("VQMessageBox_messageLabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->wordWrap());
    EXPECT_EQ(message->alignment(), Qt::AlignCenter);

    VQMessageBox single(QStringLiteral("文件已不存在!"), QStringLiteral("确定"), nullptr);
    EXPECT_EQ(shownButtons(single), QStringList{QStringLiteral("确定")});
    // An empty text hides that button; with both texts absent, no button shows.
    VQMessageBox none(QStringLiteral("..."), QString(), nullptr);
    EXPECT_TRUE(shownButtons(none).isEmpty());
}

TEST(VQMessageBox, TheRunEndsByTheButtonPressed)
{
    const struct {
        const char* name;
        std::function<void(VQMessageBox&)> end;
        int result;
    } cases[] = {
        {"confirm", [](VQMessageBox& b) { button(b, QStringLiteral("确定"))->click(); }, QDialog::Accepted},
        {"cancel", [](VQMessageBox& b) { button(b, QStringLiteral("取消"))->click(); }, QDialog::Rejected},
        {"closed", [](VQMessageBox& b) { b.close(); }, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        VQMessageBox box(QStringLiteral("确认要删除所选文件？"), QStringLiteral("取消"), QStringLiteral("确定"), nullptr);
        // The single shot fires 50 ms after exec has started its event loop, and it is bound to
        // box so it cannot run after box is gone. A close without pressing a button counts as
        // rejected.
        QTimer::singleShot(50, &box, [&] { c.end(box); });
        EXPECT_EQ(box.exec(), c.result) << c.name;
    }
}

TEST(VQMessageBox, OpensWithTheFocusOnItsAnswerAndAnswersByKeyboard)
{
    const struct {
        const char* name;
        QString cancelText;
        QList<Qt::Key> keys;
        int result;
    } cases[] = {
        {"enter confirms", QStringLiteral("取消"), {Qt::Key_Return}, QDialog::Accepted},
        {"space confirms", QStringLiteral("取消"), {Qt::Key_Space}, QDialog::Accepted},
        {"back to cancel", QStringLiteral("取消"), {Qt::Key_Backtab, Qt::Key_Return}, QDialog::Rejected},
        {"escape", QStringLiteral("取消"), {Qt::Key_Escape}, QDialog::Rejected},
        {"confirm alone", QString(), {Qt::Key_Return}, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        VQMessageBox box(QStringLiteral("确认要删除所选文件？"), c.cancelText, QStringLiteral("确定"), nullptr);
        const WidgetTestUtil::KeyboardAnswer answer = WidgetTestUtil::answerByKeys(&box, c.keys);
        // Whatever keys follow, the confirm button must be the one that had the focus, including
        // when there is no cancel button.
        EXPECT_EQ(answer.result, c.result) << c.name;
        EXPECT_EQ(answer.focusedButton, QStringLiteral("确定")) << c.name;
    }
    // With the confirm button hidden the cancel button takes the focus.
    VQMessageBox cancelOnly(QStringLiteral("..."), QStringLiteral("取消"), QString(), nullptr);
    cancelOnly.show();
    // Focus arrives through the event loop after show, so this polls until the focus widget is
    // inside the box.
    ASSERT_TRUE(waitUntil([&] { return cancelOnly.isAncestorOf(QApplication::focusWidget()); }));
    EXPECT_EQ(static_cast<QPushButton*>(QApplication::focusWidget())->text(), QStringLiteral("取消"));
}

TEST(ElideText, FileNamesKeepTheirBeginningAndSuffix)
{
    VQLabel label(nullptr);
    const QString longName = QStringLiteral("滨江花园二期住宅楼结构施工图纸终版修订稿第三次会审版.dwg");
    // Both asserts fix the premise: the name is 30 UTF-16 units and wider than 140 pixels, so it
    // has to be elided.
    ASSERT_EQ(longName.length(), 30);
    ASSERT_GE(widthOf(longName, &label), 140);

    const QString elided = elideFileName(longName, &label, 140, 1);
    // The suffix "...dwg" is 6 characters; what comes before it must be a non-empty beginning of
    // the original name.
    EXPECT_TRUE(elided.endsWith(QStringLiteral("...dwg"))) << qPrintable(elided);
    const QString beginning = elided.left(elided.length() - 6);
    EXPECT_FALSE(beginning.isEmpty());
    EXPECT_TRUE(longName.startsWith(beginning));
    // The result may be wider than 140 by at most one wide character.
    EXPECT_LE(widthOf(elided, &label), 140 + widthOf(QStringLiteral("滨"), &label));

    EXPECT_EQ(elideFileName(QStringLiteral("a.dwg"), &label, 140, 1), QStringLiteral("a.dwg"));
    EXPECT_EQ(elideFileName(QString(), &label, 140, 1), QString());

    // Plain eliding by the rule: k = length * (w*n - n*dots) / width.
    const QString text(40, QLatin1Char('m'));
    const int full = widthOf(text, &label);
    const int dots = widthOf(QStringLiteral("..."), &label);
    // The product is computed in 64 bits. Example: with m 10 px wide, full is 400; with dots 12, k
    // = 40 × (200 − 24) / 400 = 17, so the expected result is 17 m's and three dots.
    const int k = int(qint64(text.length()) * (100 * 2 - 2 * dots) / full);
    EXPECT_EQ(elideText(text, &label, 100, 2), text.left(k) + QStringLiteral("..."));
    EXPECT_EQ(elideText(QStringLiteral("mm"), &label, 100, 2), QStringLiteral("mm"));
    // No room at all leaves only the dots, never the whole text.
    EXPECT_EQ(elideText(text, &label, 1, 1), QStringLiteral("..."));
    // A beginning wider than the rest of the text is cut to the room too.
    const QString wideFirst = QString(20, QLatin1Char('W')) + QString(200, QLatin1Char('i'));
    const QString cut = elideText(wideFirst, &label, 100, 1);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    // The kept beginning must fit into the width that is left after the dots.
    EXPECT_LE(widthOf(cut.chopped(3), &label), 100 - dots);

    // A character of two UTF-16 units is kept whole or left out, whatever
    // the width: never half of it.
    const QString emoji = QStringLiteral("😀").repeated(30);
    // Tries widths in 3-pixel steps from 20 up to just under the full width, so every result must
    // be elided.
    for (int width = 20; width < widthOf(emoji, &label); width += 3) {
        const QString shown = elideText(emoji, &label, width, 1);
        ASSERT_TRUE(shown.endsWith(QStringLiteral("..."))) << width;
        const QString kept = shown.chopped(3);
        EXPECT_TRUE(emoji.startsWith(kept)) << width;
        // Each emoji is two UTF-16 units, so an odd count would mean a surrogate pair had been
        // split.
        EXPECT_EQ(kept.size() % 2, 0) << "half a character at width " << width;
    }
}

TEST(VQFileProperty, ShowsTheFileAndGoesWhenClosed)
{
    // The QPointer becomes null once the sheet is deleted, which the last check relies on.
    QPointer<VQFileProperty> sheet = new VQFileProperty(nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("VQFileProperty"));
    EXPECT_TRUE(sheet->titlebar()->isHidden());
    QStringList captions;
    for (VQLabel* label : sheet->findChildren<VQLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        EXPECT_EQ(label->property("color").toString(), QStringLiteral("label_black"));
        if (label->text().endsWith(QLatin1Char(':')))
            captions << label->text();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("上传人    :"), QStringLiteral("文件类型:"),
                                     QStringLiteral("位       置:"), QStringLiteral("创建时间:")}));

    // A snapshot of the label texts before the setters run, so after collects only texts that
    // changed or are new.
    const QStringList before = [&] {
        QStringList texts;
        for (VQLabel* label : sheet->findChildren<VQLabel*>(QString(), Qt::FindDirectChildrenOnly))
            texts << label->text();
        return texts;
    }();
    sheet->setFileType(QString());
    sheet->setFileName(QStringLiteral("<b>x</b>"));
    sheet->setFileAuthor(QStringLiteral("王建国"));
    sheet->setFileLocation(QStringLiteral("/图纸/结构"));
    sheet->setFileSize(QStringLiteral("2.4MB"));
    sheet->setCreateTime(QStringLiteral("2024-03-01 10:20"));
    QStringList after;
    for (VQLabel* label : sheet->findChildren<VQLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!before.contains(label->text()))
            after << label->text();
    EXPECT_TRUE(after.contains(QStringLiteral("文件"))) << "an empty type shows only the word for file";
    EXPECT_TRUE(after.contains(QStringLiteral("<b>x</b>"))) << qPrintable(after.join(QLatin1Char('|')));
    for (VQLabel* label : sheet->findChildren<VQLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->text() == QStringLiteral("<b>x</b>"))
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a server name is never read as markup";

    sheet->show();
    auto* close = sheet->findChild<VQButton*>(QStringLiteral("VQFileProperty_close"));
    ASSERT_NE(close, nullptr);
    close->click();
    // Clicking close schedules the deletion; sending the posted DeferredDelete events now carries
    // it out, so the QPointer can be checked straight away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

TEST(ToolbarFrame, ButtonsAndStretchesAtEitherEnd)
{
    ToolbarFrame strip(nullptr);
    EXPECT_TRUE(strip.autoFillBackground());
    auto* layout = static_cast<QHBoxLayout*>(strip.layout());
    EXPECT_EQ(layout->contentsMargins(), QMargins());

    strip.prependToolBtn(nullptr);
    strip.appendToolBtn(nullptr);
    // Null buttons are ignored, so the layout stays empty.
    EXPECT_EQ(layout->count(), 0);

    auto* upload = new QToolButton;
    auto* refresh = new QToolButton;
    strip.appendToolBtn(upload);
    strip.prependToolBtn(refresh);
    strip.appendStrech(1);
    strip.prependStrech(2);
    // Prepending puts refresh before upload, and the stretch prepended last goes to the front,
    // which gives [stretch 2, refresh, upload, stretch 1].
    ASSERT_EQ(layout->count(), 4);
    EXPECT_EQ(layout->stretch(0), 2);
    EXPECT_EQ(layout->itemAt(1)->widget(), refresh);
    EXPECT_EQ(layout->itemAt(2)->widget(), upload);
    EXPECT_EQ(layout->stretch(3), 1);
    // Adding a button reparents it to the strip, which then deletes it.
    EXPECT_EQ(upload->parent(), &strip);
}

TEST(TabWidget, TabsOnTheLeftWithCountsDrawn)
{
    QImage without;
    {
        auto* tabs = new TabWidget(nullptr);
        EXPECT_EQ(tabs->objectName(), QStringLiteral("TabWidget"));
        EXPECT_EQ(tabs->tabPosition(), QTabWidget::West);
        EXPECT_NE(dynamic_cast<CustomTabStyle*>(tabs->tabBar()->style()), nullptr);
        for (int i = 0; i < 5; ++i)
            tabs->addTab(new QWidget, QStringLiteral("a wide tab for the count"));
        // The style sheet makes the tabs large enough for the drawn count to show in the grab.
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 160px; min-height: 48px; }"));
        tabs->resize(400, 400);
        tabs->show();
        without = tabs->grab().toImage();
        // A count of 5 on tab 0 changes the grabbed pixels; going back to 0 must restore the
        // earlier image exactly.
        tabs->setNeedUpdated(0, 5);
        EXPECT_NE(tabs->grab().toImage(), without) << "the count is drawn on the tab";
        tabs->setNeedUpdated(0, 0);
        EXPECT_EQ(tabs->grab().toImage(), without);
        delete tabs; // the tab bar must not use the deleted style on its way out
    }
    // The test passes by reaching this point with no crash while the widget is deleted.
    SUCCEED();
}
