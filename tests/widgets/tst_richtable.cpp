/*
 * Exercises OTableWidget and RichTableEditor through their public calls: saving a table to HTML
 * and loading it back, what loading reads, places and refuses, and the editing slots for rows,
 * columns, merges, fonts, alignment, clipboard, context menu and border dragging. File tests write
 * into the RichTable fixture's QTemporaryDir and parse the result with QDomDocument. That checks
 * the file's shape as well as the reloaded widget: a table under html/body with rownum and colnum,
 * and tr rows of td cells with ri, cj, rowspan, colspan and a styled span. Editing tests call the
 * slots directly, usually after choosing cells with selectCells.
 */
#include "OTableWidget.h"
#include "RichTableEditor.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "WidgetTestUtil.h"

namespace {

// A failed open is reported with EXPECT rather than ASSERT, since ASSERT cannot be used in a
// function that returns a value; an unopened file then reads as an empty string.
QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// ASSERT in a void helper returns only from the helper, so a failed open is reported but the
// calling test goes on. Each write fully replaces the file, which the looped tests that reuse one
// path rely on.
void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Takes only the first body under the root and the first table in it; if either is absent the
// result is a null element, whose attributes read as empty strings.
QDomElement tableOf(const QDomDocument& document)
{
    return document.documentElement().firstChildElement(QStringLiteral("body")).firstChildElement(QStringLiteral("table"));
}

// Collects only direct children with that tag, in document order, so nested elements of the same
// name are not counted; a null parent gives an empty list.
QList<QDomElement> children(const QDomElement& parent, const QString& name)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        list.append(e);
    return list;
}

// setItem hands ownership of the new item to the table, so the returned pointer is valid only
// while the item stays in it.
QTableWidgetItem* typed(OTableWidget& table, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    table.setItem(row, column, item);
    return item;
}

// Each point is (column, row): x picks the column and y the row, so {1, 0} is row 0, column 1. The
// Select flag adds each index without clearing the others, so separate cells can form an L or any
// other non-rectangular set; clearSelection first keeps earlier choices out.
void selectCells(OTableWidget& table, const QList<QPoint>& cells)
{
    table.clearSelection();
    for (const QPoint& cell : cells)
        table.selectionModel()->select(table.model()->index(cell.y(), cell.x()), QItemSelectionModel::Select);
}

// A document around the given tr elements.
QString document(const QString& tableAttributes, const QString& rows)
{
    // The attributes go into the start tag exactly as written, so each caller supplies its own
    // quoting; an empty rows string gives a table with no tr.
    return QStringLiteral("<html><body><table %1>%2</table></body></html>").arg(tableAttributes, rows);
}

class RichTable : public ::testing::Test
{
protected:
    // Files live in the fixture's temporary folder, which QTemporaryDir removes with its contents
    // when the fixture is destroyed after each test.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A 2 × 2 table with a merged pair and texts, as a baseline that failed
    // loads must leave alone.
    void fillBaseline(OTableWidget& table)
    {
        // Two rows by three columns, one text at (0,0) and a two-row span starting at (0,1);
        // expectBaseline checks each piece again.
        table.setRowCount(2);
        table.setColumnCount(3);
        typed(table, 0, 0, QStringLiteral("keep"));
        table.setSpan(0, 1, 2, 1);
    }
    void expectBaseline(const OTableWidget& table)
    {
        // The ASSERT on the item stops this helper before a null item's text would be read.
        EXPECT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.columnCount(), 3);
        ASSERT_NE(table.item(0, 0), nullptr);
        EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("keep"));
        EXPECT_EQ(table.rowSpan(0, 1), 2);
    }

    // Created with the fixture, so each test starts with a fresh, empty folder.
    QTemporaryDir dir;
};

} // namespace

TEST_F(RichTable, MergedCellsRoundTripThroughTheFile)
{
    OTableWidget table(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            typed(table, r, c, QStringLiteral("%1,%2 <&\"'>").arg(r).arg(c));
    // Merges (0,0) with (1,0); the writer then leaves (1,0) out, which is why the second tr has
    // only two td elements.
    table.setSpan(0, 0, 2, 1);
    ASSERT_TRUE(table.SaveAsHtml(path("t.html")));

    QDomDocument saved;
    ASSERT_TRUE(saved.setContent(readText(path("t.html"))));
    const QDomElement t = tableOf(saved);
    EXPECT_EQ(t.attribute(QStringLiteral("rownum")), QStringLiteral("3"));
    EXPECT_EQ(t.attribute(QStringLiteral("colnum")), QStringLiteral("3"));
    const QList<QDomElement> trs = children(t, QStringLiteral("tr"));
    ASSERT_EQ(trs.size(), 3);
    EXPECT_EQ(children(trs.at(0), QStringLiteral("td")).size(), 3);
    const QList<QDomElement> second = children(trs.at(1), QStringLiteral("td"));
    ASSERT_EQ(second.size(), 2);
    // With the first cell of row 1 left out, the remaining cells name their columns with cj
    // instead of relying on order.
    EXPECT_EQ(second.at(0).attribute(QStringLiteral("cj")), QStringLiteral("1"));
    EXPECT_EQ(second.at(1).attribute(QStringLiteral("cj")), QStringLiteral("2"));
    EXPECT_EQ(children(trs.at(2), QStringLiteral("td")).size(), 3);
    const QDomElement merged = children(trs.at(0), QStringLiteral("td")).at(0);
    // Only the spanned direction is written: a one-column span gets no colspan attribute.
    EXPECT_EQ(merged.attribute(QStringLiteral("rowspan")), QStringLiteral("2"));
    EXPECT_FALSE(merged.hasAttribute(QStringLiteral("colspan")));

    OTableWidget loaded;
    ASSERT_TRUE(loaded.LoadFromHtml(path("t.html")));
    EXPECT_EQ(loaded.rowCount(), 3);
    EXPECT_EQ(loaded.rowSpan(0, 0), 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (r == 1 && c == 0)
                continue; // hidden under the merge: not written
            ASSERT_NE(loaded.item(r, c), nullptr) << r << "," << c;
            EXPECT_EQ(loaded.item(r, c)->text(), QStringLiteral("%1,%2 <&\"'>").arg(r).arg(c));
        }
    // The covered cell comes back with no item at all, not an empty one.
    EXPECT_EQ(loaded.item(1, 0), nullptr);
}

TEST_F(RichTable, CellStyleCarriesFontAndAlignment)
{
    OTableWidget table(1, 2);
    typed(table, 0, 0, QStringLiteral("plain"));
    QTableWidgetItem* styled = typed(table, 0, 1, QStringLiteral("styled"));
    // {1, 0} selects row 0, column 1, so only the second cell changes and the first shows the
    // unstyled output.
    selectCells(table, {{1, 0}});
    table.onBoldFont();
    table.onItalicFont();
    table.onUnserLineFont();
    table.onFontLesser(); // a point font becomes 6 pixels
    // Each larger step adds one pixel: 6 pixels plus six steps gives the 12 checked next.
    for (int i = 0; i < 6; ++i)
        table.onFontLarger();
    table.onAlignCenter();
    EXPECT_EQ(styled->font().pixelSize(), 12);
    ASSERT_TRUE(table.SaveAsHtml(path("s.html")));

    QDomDocument saved;
    ASSERT_TRUE(saved.setContent(readText(path("s.html"))));
    const QList<QDomElement> tds = children(children(tableOf(saved), QStringLiteral("tr")).at(0), QStringLiteral("td"));
    // An unstyled cell still gets a span, with only the weight written.
    EXPECT_EQ(tds.at(0).firstChildElement(QStringLiteral("span")).attribute(QStringLiteral("style")),
              QStringLiteral("font-weight:normal;"));
    // The keys come out in this fixed order and spacing; the size carries a pt suffix although the
    // item held a pixel size, and reading it back gives 12 pixels again.
    EXPECT_EQ(tds.at(1).firstChildElement(QStringLiteral("span")).attribute(QStringLiteral("style")),
              QStringLiteral("font-size:12pt; font-weight:bold; font-style:italic; text-decoration:underline; "
                             "horizontal-align:center"));

    OTableWidget loaded;
    ASSERT_TRUE(loaded.LoadFromHtml(path("s.html")));
    const QFont font = loaded.item(0, 1)->font();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(font.bold() && font.italic() && font.underline());
    EXPECT_EQ(loaded.item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    // A loaded cell with no style keys is left-aligned and vertically centred and keeps a 14-point
    // font; the key-by-key cases below rely on the same defaults.
    EXPECT_EQ(loaded.item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(loaded.item(0, 0)->font().pointSize(), 14);
}

TEST_F(RichTable, StyleTextIsReadKeyByKey)
{
    struct Case {
        const char* style;
        int pixelSize; // -1: stays at 14 points
        bool bold;
        bool italic;
        bool underline;
        int alignment;
    };
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    // The cases show that italic and underline are switched on by the key alone, even with a
    // normal or empty value. Bold needs exactly bold right after the colon; surrounding spaces
    // around the whole pair are tolerated, but a space after the colon is not. A size needs digits
    // followed by pt. Center followed by an unrecognised middle ends at the default left, and
    // unknown keys, a pair with two colons or empty entries change nothing.
    const Case cases[] = {
        {"font-size:12pt;", 12, false, false, false, left},
        {"font-size:pt;", -1, false, false, false, left},
        {"font-size:12;", -1, false, false, false, left},
        {"font-size:x2pt;", -1, false, false, false, left},
        {"font-weight:bold", -1, true, false, false, left},
        {"font-weight: bold", -1, false, false, false, left}, // the value is not trimmed
        {" font-style:normal ;", -1, false, true, false, left},
        {"text-decoration:", -1, false, false, true, left},
        {"horizontal-align:right", -1, false, false, false, int(Qt::AlignRight | Qt::AlignVCenter)},
        {"horizontal-align:center;horizontal-align:middle", -1, false, false, false, left},
        {"a:b:c; colour:red;;", -1, false, false, false, left},
    };
    for (const Case& c : cases) {
        // Each case rewrites the same one-cell file and loads it into a fresh table, so nothing
        // carries over. The style text goes into a double-quoted attribute as it stands, so no
        // case contains a double quote.
        writeText(path("k.html"),
                  document(QStringLiteral("rownum=\"1\" colnum=\"1\""),
                           QStringLiteral("<tr><td><span style=\"%1\">x</span></td></tr>").arg(QString::fromLatin1(c.style))));
        OTableWidget table;
        ASSERT_TRUE(table.LoadFromHtml(path("k.html"))) << c.style;
        const QTableWidgetItem* item = table.item(0, 0);
        ASSERT_NE(item, nullptr) << c.style;
        // pixelSize is -1 on a font set in points, so the branch picks which unit to compare.
        if (c.pixelSize > 0)
            EXPECT_EQ(item->font().pixelSize(), c.pixelSize) << c.style;
        else
            EXPECT_EQ(item->font().pointSize(), 14) << c.style;
        EXPECT_EQ(item->font().bold(), c.bold) << c.style;
        EXPECT_EQ(item->font().italic(), c.italic) << c.style;
        EXPECT_EQ(item->font().underline(), c.underline) << c.style;
        EXPECT_EQ(item->textAlignment(), c.alignment) << c.style;
    }
}

TEST_F(RichTable, CellsWithoutPositionsFollowTheCounters)
{
    // Row 0 has no ri or cj, so a column counter starts at 0: the colspan-2 cell takes columns 0
    // and 1, then b lands at 2 and c at 3. In row 1, d takes column 0 and e's cj of 3 puts it at
    // column 3, leaving 1 and 2 empty.
    writeText(path("c.html"),
              document(QStringLiteral("rownum=\"2\" colnum=\"4\""),
                       QStringLiteral("<tr><td colspan=\"2\">a</td><td>b</td><td>c</td></tr>"
                                      "<tr><td>d</td><td cj=\"3\">e</td></tr>")));
    OTableWidget table;
    ASSERT_TRUE(table.LoadFromHtml(path("c.html")));
    EXPECT_EQ(table.columnSpan(0, 0), 2);
    EXPECT_EQ(table.item(0, 2)->text(), QStringLiteral("b"));
    EXPECT_EQ(table.item(0, 3)->text(), QStringLiteral("c"));
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("d"));
    EXPECT_EQ(table.item(1, 3)->text(), QStringLiteral("e"));
}

TEST_F(RichTable, RefusedFilesLeaveTheTableAlone)
{
    struct Case {
        const char* name;
        QString text;
    };
    // Each is refused as a whole: bad XML, a missing body or table, a row count of zero, absent or
    // not a number, and sizes too large, either one count (two thousand million rows) or both
    // together (5000 × 5000 = 25 000 000 cells).
    const Case cases[] = {
        {"not well-formed", QStringLiteral("<html><body><table rownum=\"1\" colnum=\"1\"></body></html>")},
        {"no body", QStringLiteral("<html><table rownum=\"1\" colnum=\"1\"/></html>")},
        {"no table", QStringLiteral("<html><body><div/></body></html>")},
        {"rownum 0", document(QStringLiteral("rownum=\"0\" colnum=\"2\""), QString())},
        {"rownum missing", document(QStringLiteral("colnum=\"2\""), QString())},
        {"colnum not a number", document(QStringLiteral("rownum=\"2\" colnum=\"two\""), QString())},
        {"too many rows", document(QStringLiteral("rownum=\"2000000000\" colnum=\"1\""), QString())},
        {"too many cells", document(QStringLiteral("rownum=\"5000\" colnum=\"5000\""), QString())},
    };
    for (const Case& c : cases) {
        writeText(path("bad.html"), c.text);
        OTableWidget table;
        // A fresh baseline table per case, so any change a refused load made would show in that
        // case's check.
        fillBaseline(table);
        EXPECT_FALSE(table.LoadFromHtml(path("bad.html"))) << c.name;
        expectBaseline(table);
    }
    OTableWidget table;
    fillBaseline(table);
    // An empty path and a path with no file are refused the same way.
    EXPECT_FALSE(table.LoadFromHtml(QString()));
    EXPECT_FALSE(table.LoadFromHtml(path("missing.html")));
    expectBaseline(table);
}

TEST_F(RichTable, CellsAndSpansOutsideTheGridAreIgnored)
{
    // Explicit ri or cj outside the 3 × 3 grid drop a cell, including values near the int limit;
    // cells inside the grid keep their text even when their span cannot be used.
    writeText(path("h.html"),
              document(QStringLiteral("rownum=\"3\" colnum=\"3\""),
                       QStringLiteral("<tr>"
                                      "<td ri=\"7\" cj=\"0\">below</td>"
                                      "<td ri=\"0\" cj=\"99999999\">right</td>"
                                      "<td ri=\"2147483647\" cj=\"2147483647\" rowspan=\"2147483647\">far</td>"
                                      "<td ri=\"0\" cj=\"0\" rowspan=\"2\">merged</td>"
                                      "<td ri=\"1\" cj=\"0\" colspan=\"2\">overlaps</td>"
                                      "<td ri=\"1\" cj=\"1\" rowspan=\"5\" colspan=\"2\">spans out</td>"
                                      "<td ri=\"2\" cj=\"2\" colspan=\"-4\">odd span</td>"
                                      "</tr>"
                                      "<tr><td ri=\"2\" colspan=\"2147483647\">wide</td><td ri=\"2\">after wide</td></tr>")));
    OTableWidget table;
    ASSERT_TRUE(table.LoadFromHtml(path("h.html")));
    // The declared counts win: no cell enlarges the grid.
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.rowSpan(0, 0), 2);
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("merged"));
    // Cells whose span reaches out of the grid or over another span keep
    // their text and lose the span.
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("overlaps"));
    EXPECT_EQ(table.item(1, 1)->text(), QStringLiteral("spans out"));
    EXPECT_EQ(table.rowSpan(1, 1), 1);
    EXPECT_EQ(table.columnSpan(1, 1), 1);
    EXPECT_EQ(table.item(2, 2)->text(), QStringLiteral("odd span"));
    // The second tr names ri 2 but no cj, so the counter puts wide at column 0; its huge colspan
    // is dropped.
    EXPECT_EQ(table.item(2, 0)->text(), QStringLiteral("wide"));
    EXPECT_EQ(table.columnSpan(2, 0), 1);
    int texts = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            texts += table.item(r, c) ? 1 : 0;
    // Five texts: merged, overlaps, spans out, odd span and wide; after wide and the out-of-grid
    // cells are not placed anywhere in the grid.
    EXPECT_EQ(texts, 5);
}

TEST_F(RichTable, LoadingReplacesEarlierSpans)
{
    // Counts but no rows: loading still clears the baseline's text and span, so a load starts from
    // an empty grid of the new size.
    writeText(path("plain.html"), document(QStringLiteral("rownum=\"2\" colnum=\"3\""), QString()));
    OTableWidget table;
    fillBaseline(table);
    ASSERT_TRUE(table.LoadFromHtml(path("plain.html")));
    EXPECT_EQ(table.rowSpan(0, 1), 1);
    EXPECT_EQ(table.item(0, 0), nullptr);
}

TEST_F(RichTable, SavingToAnUnwritablePlaceFailsAndKeepsTheOldFile)
{
    OTableWidget table(1, 1);
    // A path inside a folder that does not exist fails at once.
    EXPECT_FALSE(table.SaveAsHtml(path("no/such/folder/t.html")));
    writeText(path("old.html"), QStringLiteral("old"));
    // Only the folder loses its write permission; old.html itself stays writable. A failing save
    // here therefore shows that saving changes the folder's entries instead of writing into the
    // existing file, and the old content survives.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Some accounts, such as the superuser, can write regardless of folder permissions;
    // permissions are then restored first so QTemporaryDir can still remove the folder, and the
    // test is skipped.
    if (QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly)) {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_FALSE(table.SaveAsHtml(path("old.html")));
    // Restored before the check, so the folder can be removed at cleanup whatever the comparison
    // gives.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readText(path("old.html")), QStringLiteral("old"));
}

TEST(RichTableEditing, InsertAtTheCurrentCellOrAppend)
{
    OTableWidget table(2, 2);
    table.InsertRowAfter(); // no current row: nothing
    EXPECT_EQ(table.rowCount(), 2);
    table.InsertRowFront(); // appended
    EXPECT_EQ(table.rowCount(), 3);
    // Columns behave like rows: without a current column, right adds nothing and left appends one.
    table.InsertColumnRight();
    EXPECT_EQ(table.columnCount(), 2);
    table.InsertColumnLeft();
    EXPECT_EQ(table.columnCount(), 3);

    typed(table, 0, 0, QStringLiteral("top"));
    table.setCurrentCell(0, 0);
    // Front inserts above the current row, pushing top from row 0 to row 1.
    table.InsertRowFront();
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("top"));
    table.setCurrentCell(1, 0);
    // After inserts below the current row, so the new empty row is 2 and the count reaches 5.
    table.InsertRowAfter();
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.item(2, 0), nullptr);

    // Refused: index -1, index 5 in a 5-row table, and a count of zero. A valid call inserts that
    // many columns: 3 plus 2 gives 5.
    EXPECT_FALSE(table.MyInsertRow(-1, 1, true));
    EXPECT_FALSE(table.MyInsertRow(5, 1, false));
    EXPECT_FALSE(table.MyInsertColumn(0, 0, true));
    EXPECT_TRUE(table.MyInsertColumn(2, 2, false));
    EXPECT_EQ(table.columnCount(), 5);

    // Row 1 holds top. Removing it moves the empty row inserted at 2 up to 1, and column 0 goes
    // too, leaving 4 × 4.
    table.setCurrentCell(1, 0);
    table.onRemoveRow();
    table.onRemoveColumn();
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.columnCount(), 4);
    EXPECT_EQ(table.item(1, 0), nullptr);
}

TEST(RichTableEditing, MergeCoversTheSelectionsBoundingRectangle)
{
    OTableWidget table(4, 4);
    selectCells(table, {{1, 1}});
    table.onMergeCell();
    // A single selected cell is no merge; its span stays 1.
    EXPECT_EQ(table.rowSpan(1, 1), 1);
    // An L shape merges into its bounding rectangle.
    selectCells(table, {{1, 1}, {1, 3}, {2, 3}});
    table.onMergeCell();
    // Points (1,1), (1,3), (2,3) are column-row pairs covering rows 1 to 3 and columns 1 to 2, so
    // the merge is 3 rows by 2 columns anchored at row 1, column 1.
    EXPECT_EQ(table.rowSpan(1, 1), 3);
    EXPECT_EQ(table.columnSpan(1, 1), 2);
}

TEST(RichTableEditing, TogglesActOnEachCellAndSkipEmptyCells)
{
    OTableWidget table(1, 3);
    QTableWidgetItem* bold = typed(table, 0, 0, QStringLiteral("b"));
    QTableWidgetItem* plain = typed(table, 0, 1, QStringLiteral("p"));
    QFont f = bold->font();
    f.setBold(true);
    bold->setFont(f);
    // Three cells across row 0; the third has no item.
    selectCells(table, {{0, 0}, {1, 0}, {2, 0}});
    // Each cell's bold flips on its own: the bold one goes plain and the plain one bold. The empty
    // cell gets no item created.
    table.onBoldFont();
    EXPECT_FALSE(bold->font().bold());
    EXPECT_TRUE(plain->font().bold());
    EXPECT_EQ(table.item(0, 2), nullptr);
    table.onAlignRight();
    EXPECT_EQ(plain->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    // 200 steps go far past the range: sizes stop at 6 pixels going down and at 100 going up.
    for (int i = 0; i < 200; ++i)
        table.onFontLesser();
    EXPECT_EQ(plain->font().pixelSize(), 6);
    for (int i = 0; i < 200; ++i)
        table.onFontLarger();
    EXPECT_EQ(plain->font().pixelSize(), 100);

    // A point font asks for 0 pixels on larger: it stays as it was.
    QTableWidgetItem* points = typed(table, 0, 2, QStringLiteral("pt"));
    selectCells(table, {{2, 0}});
    const QFont before = points->font();
    table.onFontLarger();
    EXPECT_EQ(points->font(), before);
}

TEST(RichTableEditing, ContextMenuOnlyWhileEditable)
{
    OTableWidget table(2, 2);
    table.show();
    // getInsertMenu hands back one menu the table keeps, the same pointer on every call.
    QMenu* insert = table.getInsertMenu();
    EXPECT_EQ(insert, table.getInsertMenu());
    EXPECT_EQ(insert->actions().size(), 4);
    EXPECT_EQ(table.getRemoveMenu()->actions().size(), 2);

    int shown = 0;
    QList<QAction*> entries;
    // A popup menu run by exec has its own event loop, so sendEvent below returns only after this
    // timer callback closes the menu; the callback records the menu's actions first.
    auto closeMenu = [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++shown;
            entries = menu->actions();
            menu->close();
        }
    };
    // Sent straight to the viewport, where an item view receives its context menu events.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), table.mapToGlobal(QPoint(5, 5)));
    QTimer::singleShot(100, closeMenu);
    QApplication::sendEvent(table.viewport(), &event);
    EXPECT_EQ(shown, 1);
    // Nine entries in the top menu; at 4 and 5 sit the insert and remove submenus, the same
    // objects the getters return.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries.at(4)->menu(), insert);
    EXPECT_EQ(entries.at(5)->menu(), table.getRemoveMenu());

    // Read-only mode turns off the editing triggers and the context menu.
    table.setEditable(false);
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    QTimer::singleShot(100, closeMenu);
    QApplication::sendEvent(table.viewport(), &event);
    // nothingHappens waits 150 ms for shown to pass 1; the timer fires at 100 ms with no popup
    // open, so the count stays 1.
    EXPECT_TRUE(nothingHappens([&] { return shown > 1; }, 150)) << "the timer finds no menu";
}

TEST(RichTableEditing, DraggingABorderResizesTheColumnDownToTheTolerance)
{
    OTableWidget table(2, 2);
    table.resize(400, 200);
    table.setColumnWidth(0, 100);
    table.show();
    QWidget* viewport = table.viewport();
    const QRect cell = table.visualRect(table.model()->index(0, 0));
    // One pixel inside the right edge of cell (0,0), vertically centred, in global coordinates.
    const QPoint border = viewport->mapToGlobal(QPoint(cell.right() - 1, cell.center().y()));

    WidgetTestUtil::hover(viewport, border);
    // Hovering over the border is enough to switch the cursor to the split shape, before any
    // press.
    EXPECT_EQ(viewport->cursor().shape(), Qt::SplitHCursor);
    WidgetTestUtil::press(viewport, border);
    WidgetTestUtil::dragTo(viewport, border + QPoint(40, 0));
    // The column edge follows the pointer: with the cell's left at 0 and right at 99, the press at
    // 98 moved by 40 gives 98 + 40 - 0 = 138.
    EXPECT_EQ(table.columnWidth(0), cell.right() - 1 + 40 - cell.left());
    WidgetTestUtil::dragTo(viewport, viewport->mapToGlobal(QPoint(cell.left() + 10, cell.center().y())));
    // Dragging back to 10 pixels from the cell's left edge shrinks the column to exactly 10.
    EXPECT_EQ(table.columnWidth(0), 10);
    WidgetTestUtil::dragTo(viewport, viewport->mapToGlobal(QPoint(cell.left() + 2, cell.center().y())));
    EXPECT_EQ(table.columnWidth(0), 10); // below the 3-pixel tolerance: the last width stays
    WidgetTestUtil::release(viewport, border);
    // Release ends the drag and puts the arrow back.
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);

    // Away from any border the pointer is an arrow and a press drags nothing.
    const QPoint inside = viewport->mapToGlobal(table.visualRect(table.model()->index(1, 1)).center());
    WidgetTestUtil::hover(viewport, inside);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

TEST(RichTableEditing, TypingDoesNotReorderRows)
{
    RichTableEditor editor(3, 2);
    auto* table = editor.findChild<OTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_NE(table, nullptr);
    // The texts are out of alphabetical order, so any sorting after an edit would move them.
    typed(*table, 0, 0, QStringLiteral("zebra"));
    typed(*table, 1, 0, QStringLiteral("apple"));
    typed(*table, 2, 0, QStringLiteral("mango"));
    // As the delegate writes what the user typed.
    table->model()->setData(table->model()->index(1, 0), QStringLiteral("banana"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("zebra"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("banana"));
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("mango"));
}

TEST(RichTableEditor, SizesToolBarAndMenus)
{
    // A default editor gets a 5 × 5 table and names itself RichTableEditor.
    RichTableEditor standard;
    auto* table = standard.findChild<OTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->columnCount(), 5);
    EXPECT_EQ(standard.objectName(), QStringLiteral("RichTableEditor"));

    // A zero in either count gives an empty table in both directions: 0 rows with 4 columns
    // becomes 0 × 0.
    RichTableEditor empty(0, 4);
    auto* emptyTable = empty.findChild<OTableWidget*>(QStringLiteral("tableWidget"));
    EXPECT_EQ(emptyTable->rowCount(), 0);
    EXPECT_EQ(emptyTable->columnCount(), 0);

    auto* insert = standard.findChild<QToolButton*>(QStringLiteral("insert_toolButton"));
    auto* remove = standard.findChild<QToolButton*>(QStringLiteral("remove_toolButton"));
    ASSERT_TRUE(insert && remove);
    // The insert and remove buttons open the table's own menus, at once on a click.
    EXPECT_EQ(insert->menu(), table->getInsertMenu());
    EXPECT_EQ(remove->menu(), table->getRemoveMenu());
    EXPECT_EQ(insert->popupMode(), QToolButton::InstantPopup);
    // Each button without an icon fails separately, tagged with the button's name.
    for (QToolButton* button : standard.findChildren<QToolButton*>())
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
}

TEST(RichTableEditor, ButtonsReachTheTable)
{
    RichTableEditor editor(2, 2);
    editor.show();
    auto* table = editor.findChild<OTableWidget*>(QStringLiteral("tableWidget"));
    QTableWidgetItem* cell = typed(*table, 0, 0, QStringLiteral("x"));
    // The editor's buttons act on the table's current selection, the same as calling the slots.
    selectCells(*table, {{0, 0}});
    editor.findChild<QToolButton*>(QStringLiteral("bold_toolButton"))->click();
    editor.findChild<QToolButton*>(QStringLiteral("alignCenter_toolButton"))->click();
    EXPECT_TRUE(cell->font().bold());
    EXPECT_EQ(cell->textAlignment(), int(Qt::AlignCenter));

    // Delete does not touch the table: the editor emits removeTable once and the table keeps its
    // rows.
    QSignalSpy removed(&editor, &RichTableEditor::removeTable);
    editor.findChild<QToolButton*>(QStringLiteral("delete_toolButton"))->click();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(table->rowCount(), 2);

    // setEditable on the editor hides the toolbar frame and passes the flag to the table; turning
    // it back on restores both.
    editor.setEditable(false);
    EXPECT_TRUE(editor.findChild<QFrame*>(QStringLiteral("toolbar_frame"))->isHidden());
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    editor.setEditable(true);
    EXPECT_FALSE(editor.findChild<QFrame*>(QStringLiteral("toolbar_frame"))->isHidden());
    EXPECT_NE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(RichTableEditing, ClipboardEntriesCopyCutAndPasteTexts)
{
    OTableWidget table(3, 3);
    typed(table, 0, 0, QStringLiteral("a"));
    typed(table, 0, 1, QStringLiteral("b"));
    typed(table, 1, 1, QStringLiteral("d"));
    // Points (0,0), (1,0), (0,1), (1,1) form the top-left 2 × 2 block: a, b, an empty cell and d.
    selectCells(table, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Cut clears texts but leaves the items, so (0,0) reads as an empty string rather than null.
    table.onCut();
    EXPECT_EQ(table.item(0, 0)->text(), QString());
    table.setCurrentCell(1, 1);
    // Paste lays the block with its top left at the current cell (1,1): a at (1,1), b at (1,2),
    // the empty cell at (2,1), d at (2,2).
    table.onPaste();
    EXPECT_EQ(table.item(1, 1)->text(), QStringLiteral("a"));
    EXPECT_EQ(table.item(1, 2)->text(), QStringLiteral("b"));
    EXPECT_EQ(table.item(2, 2)->text(), QStringLiteral("d"));
    EXPECT_EQ(table.item(2, 1)->text(), QString());
    table.setCurrentCell(2, 2);
    table.onPaste(); // past the edge: dropped
    // The block would need a fourth row and column; none are added.
    EXPECT_EQ(table.rowCount(), 3);
}
