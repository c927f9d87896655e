// The search field, the search box with its result list, and the escaping of
// server text shown in the result rows.
#include "HighlightText.h"
#include "KXListWidget.h"
#include "SearchFieldStyle.h"
#include "SearchLineEdit.h"
#include "SearchWdt.h"
#include "VQLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Shows the window and waits until it is active, since the focus and visibility checks below rely
// on it; a failed ASSERT here returns only from this helper, so the calling test goes on running
// after reporting it.
void activate(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// A page holding a search box above a button, as the home page does.
struct Page {
    // The window is held by value, so the search box, the button and everything later parented to
    // the window are destroyed along with the Page.
    QWidget window;
    SearchWdt* search;
    QPushButton* other;

    // The search box gets a fixed 280 by 34 size so that the field and list geometry checks later
    // in the file are predictable.
    Page()
    {
        window.resize(420, 480);
        auto* layout = new QVBoxLayout(&window);
        search = new SearchWdt(&window);
        search->setFixedSize(280, 34);
        other = new QPushButton(QStringLiteral("other"), &window);
        layout->addWidget(search);
        layout->addWidget(other);
        layout->addStretch();
    }

    // Both lookups search the whole window by object name, because the search box puts its field
    // and list on its parent rather than on itself; list() stays null until the first text change
    // creates the list.
    QLineEdit* field() const { return window.findChild<QLineEdit*>(QStringLiteral("SearchWdt")); }
    QListWidget* list() const { return window.findChild<QListWidget*>(QStringLiteral("KXListWidget")); }
};

} // namespace

// Checks that each edit emits searchKey and then searchKeyChanged, once per character, so typing
// "dw" yields four entries in that order.
TEST(SearchLineEdit, EveryChangeIsReportedTwice)
{
    SearchLineEdit search(nullptr);
    EXPECT_EQ(search.objectName(), QStringLiteral("SearchFrame"));
    // Equal minimum and maximum sizes mean the frame is fixed at 252 by 34.
    EXPECT_EQ(search.minimumSize(), QSize(252, 34));
    EXPECT_EQ(search.maximumSize(), QSize(252, 34));
    auto* field = search.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->objectName(), QStringLiteral("SearchFrame"));
    EXPECT_TRUE(field->font().bold());
    search.setBackgroundTips(QStringLiteral("搜索文件"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("搜索文件"));

    QStringList order;
    QObject::connect(&search, &SearchLineEdit::searchKey, [&](const QString& t) { order << "key:" + t; });
    QObject::connect(&search, &SearchLineEdit::searchKeyChanged, [&](const QString& t) { order << "changed:" + t; });
    QTest::keyClicks(field, QStringLiteral("dw"));
    EXPECT_EQ(order, (QStringList{"key:d", "changed:d", "key:dw", "changed:dw"}));

    order.clear();
    // Clearing reports the empty text on both signals, in the same order as typing, and resets the
    // field to the normal style sheet.
    search.clearText();
    EXPECT_EQ(order, (QStringList{"key:", "changed:"}));
    EXPECT_EQ(field->styleSheet(), kxSearchNormalStyleSheet);

    order.clear();
    // onSearchKey emits only searchKey, and emits nothing while the field is empty.
    search.onSearchKey();
    EXPECT_TRUE(order.isEmpty()) << "nothing for an empty field";
    field->setText(QStringLiteral("图纸"));
    order.clear();
    search.onSearchKey();
    EXPECT_EQ(order, QStringList{"key:图纸"});
    search.onClearText();
    EXPECT_TRUE(field->text().isEmpty());
}

// Checks that the field and the lazily created result list are placed on the page window, sized to
// their rows, and follow the box when it moves.
TEST(SearchWdt, TheFieldAndListLieOverTheParent)
{
    Page page;
    activate(&page.window);
    QLineEdit* field = page.field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->parent(), &page.window) << "a child of the parent, not of the search box";
    // Laid over the box; its style sheet decides its width.
    EXPECT_EQ(field->pos(), page.search->pos());
    EXPECT_EQ(page.list(), nullptr) << "no list before the first change";

    // Rows added before a list exists are dropped, not queued, which is why the list created by
    // the next key press starts with zero rows.
    page.search->addItem(QStringLiteral("ignored"), 1u); // no list yet: nothing
    QSignalSpy keys(page.search, &SearchWdt::searchKey);
    QTest::keyClick(field, Qt::Key_A);
    QListWidget* list = page.list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parent(), &page.window);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->property("type").toString(), QStringLiteral("searchProject"));
    // With no rows, the list is only as tall as its top and bottom frame.
    const int emptyHeight = 2 * list->frameWidth();
    // The list starts 30 pixels from the left, overlaps the field's bottom edge by one pixel, and
    // is 30 pixels narrower than the field.
    EXPECT_EQ(list->geometry(), QRect(30, field->y() + field->height() - 1, field->width() - 30, emptyHeight))
        << "as high as its rows: none yet";
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.last().first().toString(), QStringLiteral("a"));

    // The caller answers with rows.
    for (int i = 0; i < 12; ++i)
        page.search->addItem(QStringLiteral("项目 %1").arg(i), quint32(100 + i));
    // Twelve rows would need more space, but the height stops at 200 pixels and the rest scroll.
    EXPECT_EQ(list->height(), 200) << "twelve rows scroll in the list's 200 pixels";
    // Scrolling to the bottom first means the later row-0 check proves the list is brought back to
    // the top when it is shown again.
    list->scrollToBottom();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(list->isVisible()) << "empty text hides the list";
    QTest::keyClick(field, Qt::Key_B);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->indexAt(QPoint(5, 5)).row(), 0) << "shown from the top";
    // The count is three (a, Backspace, b), because the empty text after Backspace is reported as
    // well.
    EXPECT_EQ(keys.count(), 3);

    page.search->clearItems();
    EXPECT_EQ(list->count(), 0);
    // Clearing the rows shrinks the list back to its frame-only height.
    EXPECT_EQ(list->height(), emptyHeight);

    // The field follows the box when the layout places it elsewhere.
    page.window.layout()->setContentsMargins(40, 25, 9, 9);
    // Lets the layout apply the new margins before any positions are read.
    QApplication::processEvents();
    EXPECT_EQ(page.search->pos(), QPoint(40, 25));
    EXPECT_EQ(field->pos(), page.search->pos());
}

TEST(SearchWdt, TheFieldTakesFiftyCharacters)
{
    Page page;
    // Of the 51 characters typed, the field's length limit refuses the last one.
    QTest::keyClicks(page.field(), QString(51, QLatin1Char('x')));
    EXPECT_EQ(page.field()->text().length(), 50);
}

TEST(SearchWdt, ClearingTheTextReportsItAndShowsTheIdleLook)
{
    Page page;
    activate(&page.window);
    QTest::keyClicks(page.field(), QStringLiteral("ab"));
    QSignalSpy keys(page.search, &SearchWdt::searchKey);
    // A single searchKey with empty text is expected, and the list is hidden again.
    page.search->clearText();
    EXPECT_EQ(keys.count(), 1);
    EXPECT_TRUE(keys.last().first().toString().isEmpty());
    EXPECT_FALSE(page.list()->isVisible());
    // The idle look is recognised by the search icon in the field's style sheet.
    EXPECT_TRUE(page.field()->styleSheet().contains(QStringLiteral("search_project.png")));
}

TEST(SearchWdt, KeyboardPicksAResult)
{
    Page page;
    activate(&page.window);
    QLineEdit* field = page.field();
    field->setFocus();
    // insert changes the text just as typing does, so it opens the list that the rows below are
    // added to.
    field->insert(QStringLiteral("滨"));
    page.search->addItem(QStringLiteral("滨江花园"), quint32(7));
    page.search->addItem(QStringLiteral("滨湖新城"), quint32(9));
    QListWidget* list = page.list();

    // Down in the field moves focus to the list, and this loss of focus must not hide the list.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_TRUE(list->isVisible()) << "the field lost the focus to the list";
    // The row is set explicitly so that the next Down lands on row 1, whose data 9 is then
    // reported.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);

    QSignalSpy picked(page.search, &SearchWdt::mouseClicked);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(picked.count(), 1);
    const QVariant data = picked.first().first().value<QVariant>();
    // The value keeps its unsigned type, so the caller gets back exactly what it gave addItem.
    EXPECT_EQ(data.userType(), int(QMetaType::UInt));
    EXPECT_EQ(data.toUInt(), 9u);

    // Focus elsewhere hides the list, from the list and from the field.
    page.other->setFocus();
    EXPECT_FALSE(list->isVisible());
    field->setFocus();
    field->insert(QStringLiteral("江"));
    ASSERT_TRUE(list->isVisible());
    page.other->setFocus();
    EXPECT_FALSE(list->isVisible());
}

TEST(SearchWdt, AClickedRowReportsItsDataUnchanged)
{
    Page page;
    activate(&page.window);
    QTest::keyClicks(page.field(), QStringLiteral("x"));
    // The row shows its text exactly as given, markup included; escaping server text is left to
    // escapeKeepingHighlight.
    page.search->addItem(QStringLiteral("<b>项目</b>"), QStringLiteral("prj-42"));
    QListWidget* list = page.list();
    auto* row = qobject_cast<VQLabel*>(list->itemWidget(list->item(0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), QStringLiteral("<b>项目</b>"));

    QSignalSpy picked(page.search, &SearchWdt::mouseClicked);
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // The press does not emit the signal directly; it arrives from the event loop, so the spy
    // waits for up to a second.
    EXPECT_EQ(picked.count(), 0) << "delivered queued";
    ASSERT_TRUE(picked.wait(1000));
    EXPECT_EQ(picked.first().first().value<QVariant>(), QVariant(QStringLiteral("prj-42")));
}

TEST(SearchWdt, OutlivedByItsFieldAndWithoutParent)
{
    Page page;
    activate(&page.window);
    QLineEdit* field = page.field();
    QTest::keyClicks(field, QStringLiteral("a"));
    page.search->addItem(QStringLiteral("a"), quint32(1));
    QListWidget* list = page.list();
    // Deleting the box leaves its field and list on the page; the key presses afterwards only need
    // to run without crashing once the box is gone.
    delete page.search; // the field and list stay with the page
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_B);
    SUCCEED();

    // With no parent, the box owns its field and list itself, so the lookups succeed on the box.
    SearchWdt alone(nullptr);
    auto* ownField = alone.findChild<QLineEdit*>(QStringLiteral("SearchWdt"));
    ASSERT_NE(ownField, nullptr) << "without a parent the box holds its parts itself";
    QTest::keyClicks(ownField, QStringLiteral("q"));
    EXPECT_NE(alone.findChild<QListWidget*>(), nullptr);
}

TEST(HighlightText, ServerTextShowsAsTextButItsHighlightStays)
{
    // Only a font tag whose single attribute is a hex colour survives, rewritten in lower case
    // with double quotes; everything else is escaped as entities, existing entities are escaped
    // again, an unclosed font tag gets closed, and U+202E is dropped.
    const struct {
        const char* name;
        const char* server;
        const char* html;
    } cases[] = {
        {"plain", "滨江花园", "滨江花园"},
        {"highlight", "滨江<font color=\"#ff5722\">花园</font>", "滨江<font color=\"#ff5722\">花园</font>"},
        {"other quoting", "<FONT color='#FF5722'>A</font> <font color=#abc>B</Font >",
         "<font color=\"#FF5722\">A</font> <font color=\"#abc\">B</font>"},
        {"markup", "<img src=\"x\" onerror=\"y\"><a href=\"http://evil\">go</a>",
         "&lt;img src=&quot;x&quot; onerror=&quot;y&quot;&gt;&lt;a href=&quot;http://evil&quot;&gt;go&lt;/a&gt;"},
        {"a font tag with more", "<font color=\"#ff5722\" size=\"7\">x</font>",
         "&lt;font color=&quot;#ff5722&quot; size=&quot;7&quot;&gt;x&lt;/font&gt;"},
        {"named colour", "<font color=\"red\">x</font>", "&lt;font color=&quot;red&quot;&gt;x&lt;/font&gt;"},
        {"unclosed", "<font color=\"#ff5722\">x", "<font color=\"#ff5722\">x</font>"},
        {"entities", "A&amp;B < C > D & \"E\"", "A&amp;amp;B &lt; C &gt; D &amp; &quot;E&quot;"},
        {"breaking out of the tag", "<font color=\"#ff5722\"><script>1</script></font>",
         "<font color=\"#ff5722\">&lt;script&gt;1&lt;/script&gt;</font>"},
        {"a control of direction", "\u202E滨江<font color=\"#ff5722\">花园</font>",
         "滨江<font color=\"#ff5722\">花园</font>"},
    };
    // Each case's name is printed with its failure, so one bad case does not hide the others.
    for (const auto& c : cases)
        EXPECT_EQ(escapeKeepingHighlight(QString::fromUtf8(c.server)), QString::fromUtf8(c.html)) << c.name;
}

TEST(HighlightText, AHostileResultRowShowsItsTextOnly)
{
    Page page;
    activate(&page.window);
    QTest::keyClicks(page.field(), QStringLiteral("x"));
    // The escaped text goes inside a div, the way a caller would build a row.
    const QString hostile = QStringLiteral("<img src=\"file:///etc/passwd\"><a href=\"x\">点我</a><font color=\"#ff5722\">滨江</font>");
    page.search->addItem(QStringLiteral("<div>%1</div>").arg(escapeKeepingHighlight(hostile)), quint32(1));
    auto* row = qobject_cast<QLabel*>(page.list()->itemWidget(page.list()->item(0)));
    ASSERT_NE(row, nullptr);
    QTextDocument shown;
    shown.setHtml(row->text());
    // Once rendered, the escaped tags appear as literal text, while the highlight tag vanishes and
    // leaves only its two characters.
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<img src=\"file:///etc/passwd\"><a href=\"x\">点我</a>滨江"));
    EXPECT_FALSE(row->text().contains(QStringLiteral("<img")));
    EXPECT_FALSE(row->text().contains(QStringLiteral("<a ")));
    // The kept highlight is the only markup left, in its double-quoted form.
    EXPECT_TRUE(row->text().contains(QStringLiteral("<font color=\"#ff5722\">滨江</font>")));
}
