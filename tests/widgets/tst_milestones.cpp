/*
 * Google Test cases that check the milestone marker, the milestone table and the frame around it
 * through their public calls, signals and painted pixels. Painting is checked by rendering a
 * widget onto a white RGB32 image with picture() and asking which x columns hold red or dark
 * pixels, so assertions name columns rather than whole images. Table tests build SMilestone lists
 * with milestones(), switch edit mode, and imitate the user by emitting cellPressed or by calling
 * the item delegate's createEditor, setEditorData and setModelData by hand. Tests that need edit
 * mode call setEditable(false) before setEditable(true).
 */
#include "KXCalendarWidget.h"
#include "KXFrame.h"
#include "MilestoneTableFrm.h"
#include "MilestoneTableWdt.h"
#include "MilestoneWdt.h"
#include "ShownText.h"
#include "TableHeadItem.h"
#include "VQButton.h"
#include "VQDateEdit.h"
#include "VQLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

bool isRed(QRgb pixel)
{
    // Red means a strong red channel with green and blue both under 180, so pure red (255,0,0) and
    // pale edges such as (220,170,170) count, while black or grey text never does.
    return qRed(pixel) > 200 && qGreen(pixel) < 180 && qBlue(pixel) < 180;
}

bool isInk(QRgb pixel)
{
    // qGray weighs the channels, so pure red gives 87 and counts as ink too; a caller looking for
    // text alone must crop the red line out first.
    return qGray(pixel) < 200;
}

// Columns painted over (nearly) the whole height: lines, not text.
QList<int> lineColumns(const QImage& image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            red += isRed(image.pixel(x, y)) ? 1 : 0;
        // Two missing pixels are tolerated, so in a 100-pixel-high image a column with 98 red
        // pixels still counts as a line.
        if (red >= image.height() - 2)
            columns.append(x);
    }
    return columns;
}

// Columns that hold at least one pixel of the kind.
QList<int> columnsWith(const QImage& image, bool (*kind)(QRgb))
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (kind(image.pixel(x, y))) {
                // Stopping at the first hit keeps each x at most once, so the list is ascending
                // and first()/last() give the leftmost and rightmost painted columns.
                columns.append(x);
                break;
            }
    return columns;
}

QImage picture(QWidget& widget, const QRegion& region = QRegion())
{
    QImage image(widget.size(), QImage::Format_RGB32);
    // Filling white first makes every pixel the widget leaves unpainted read as background, which
    // neither isRed nor isInk matches.
    image.fill(Qt::white);
    // An empty region means the whole widget; a smaller region paints only that clip and the rest
    // of the image stays white.
    widget.render(&image, QPoint(), region.isEmpty() ? QRegion(widget.rect()) : region);
    return image;
}

QFont markerFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    // The tests derive the marker's expected width from this font's line height, so family and
    // pixel size must match what the marker is expected to paint with.
    font.setPixelSize(15);
    return font;
}

QList<SMilestone> milestones(std::initializer_list<std::pair<const char*, QDate>> list)
{
    QList<SMilestone> result;
    for (const auto& m : list)
        result.append({QString::fromUtf8(m.first), m.second});
    return result;
}

QString eventText(const MilestoneTableWdt& table, int row)
{
    // A row without an event item yields a null QString, so comparing against QString() also
    // passes when the item is missing.
    return table.item(row, 1) ? table.item(row, 1)->text() : QString();
}

bool isPlaceholder(const MilestoneTableWdt& table, int row)
{
    // The Qt::UserRole flag on the event item marks a real event; an unset flag converts to false,
    // so such an item also counts as a placeholder.
    return !table.item(row, 1)->data(Qt::UserRole).toBool();
}

QToolButton* removeButton(MilestoneTableWdt& table, int row)
{
    // The remove button lives inside the cell widget of column 2 and is found by object name; a
    // missing child gives nullptr.
    return table.cellWidget(row, 2)->findChild<QToolButton*>(QStringLiteral("MilestoneTableWdt_removeBtn"));
}

} // namespace

TEST(MilestoneWdt, AnEmptyNameIsALineThreePixelsFromTheRight)
{
    // With an empty name the widget is exactly 6 pixels wide and as high as set; all red stays
    // inside columns 1 to 3 around the full-height line in column 2.
    MilestoneWdt marker(QString(), QDate(2016, 3, 1));
    marker.setWidgetHeight(100);
    EXPECT_EQ(marker.size(), QSize(6, 100));
    const QList<int> red = columnsWith(picture(marker), isRed);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_TRUE(lineColumns(picture(marker)).contains(2)); // right() is 5
    EXPECT_GE(red.first(), 1);
    EXPECT_LE(red.last(), 3);
}

TEST(MilestoneWdt, TheNameRunsUpwardsLeftOfTheLine)
{
    MilestoneWdt marker(QStringLiteral("Handover"), QDate(2016, 3, 1));
    marker.setWidgetHeight(120);
    // The width is 6 pixels plus one line height of markerFont for the turned text; with a
    // 20-pixel line height it would be 26.
    const int width = 6 + QFontMetrics(markerFont()).height();
    ASSERT_EQ(marker.size(), QSize(width, 120));
    const QImage image = picture(marker);
    // The line sits 3 pixels left of the right edge: with width 26 that is 26 - 1 - 3 = 22, and
    // lineColumns must report exactly columns 21 and 22, a line two pixels wide.
    const int line = width - 1 - 3;
    EXPECT_EQ(lineColumns(image), (QList<int>{line - 1, line}));
    // The text (in the line's colour) stands left of the baseline, 6 pixels
    // left of the line, and runs upwards from 10 pixels above the bottom.
    QImage text = image.copy(0, 0, line - 2, image.height());
    // The crop stops at line - 2 so the red line, which isInk also matches, is not taken for text;
    // the last inked column must then be at most line - 5.
    const QList<int> ink = columnsWith(text, isInk);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.last(), line - 5);
    // Text starting 10 pixels above the bottom leaves the lowest 8 rows blank; each stray pixel is
    // reported with its coordinates.
    for (int y = 120 - 8; y < 120; ++y)
        for (int x = 0; x < text.width(); ++x)
            EXPECT_FALSE(isInk(text.pixel(x, y))) << x << "," << y;
}

TEST(MilestoneWdt, APartialRepaintDrawsNoSecondLine)
{
    MilestoneWdt marker(QStringLiteral("Handover"), QDate(2016, 3, 1));
    marker.setWidgetHeight(120);
    // The clip covers columns 0 to 7, left of the real line at columns h + 1 and h + 2 for line
    // height h, so no full-height red column may appear inside it.
    const QImage strip = picture(marker, QRegion(0, 0, 8, 120));
    EXPECT_TRUE(lineColumns(strip).isEmpty());
}

TEST(MilestoneWdt, HeightsOfZeroOrLessChangeNothingAndTheToolTipNamesDateAndEvent)
{
    MilestoneWdt marker(QStringLiteral("Handover"), QDate(2016, 3, 1));
    marker.resize(40, 50);
    // Zero and negative heights are both ignored: the size set by resize(40, 50) survives both
    // calls.
    marker.setWidgetHeight(0);
    marker.setWidgetHeight(-5);
    EXPECT_EQ(marker.size(), QSize(40, 50));
    // The tool tip joins the date in yyyy-MM-dd form and the name with one space.
    EXPECT_EQ(ShownText::ofToolTip(marker.toolTip()), QStringLiteral("2016-03-01 Handover"));

    // A name holding tags is expected back with its tags in the shown text, so the name is not
    // taken as markup.
    MilestoneWdt markup(QStringLiteral("<b>Handover</b>"), QDate(2016, 3, 1));
    EXPECT_EQ(ShownText::ofToolTip(markup.toolTip()), QStringLiteral("2016-03-01 <b>Handover</b>"));
}

TEST(MilestoneTableWdt, RowsAreSortedByDateAndReadBackInRowOrder)
{
    MilestoneTableWdt table;
    // The rows come out ascending by date: 2016-03-01, 2016-09-01, 2017-01-15.
    table.setMilestoneList(milestones({{"封顶", QDate(2016, 9, 1)},
                                       {"开工", QDate(2016, 3, 1)},
                                       {"验收", QDate(2017, 1, 15)}}));
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("2016-03-01"));
    EXPECT_EQ(table.item(0, 0)->foreground().color(), QColor(QStringLiteral("#0094f1")));
    EXPECT_EQ(table.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(table.rowHeight(0), 35);
    // getMilestoneList reads rows top to bottom, so the sorted order comes back: index 1 is the
    // September milestone.
    const QList<SMilestone> back = table.getMilestoneList();
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back.at(0).event, QStringLiteral("开工"));
    EXPECT_EQ(back.at(1).date, QDate(2016, 9, 1));
    EXPECT_EQ(back.at(2).event, QStringLiteral("验收"));

    table.setMilestoneList({});
    EXPECT_EQ(table.rowCount(), 0);
}

TEST(MilestoneTableWdt, EditModeAddsAPlaceholderAndLeavingDropsUnfilledRows)
{
    MilestoneTableWdt table;
    table.setEditable(false); // the first switch to view mode only hides the remove column
    // Entering edit mode on an empty table adds one placeholder dated today, with grey prompt
    // text, an unset real-event flag and the remove column shown.
    table.setEditable(true);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.item(0, 0)->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(eventText(table, 0), QStringLiteral("Click to input milestone event"));
    EXPECT_EQ(table.item(0, 1)->foreground().color(), QColor(Qt::gray));
    EXPECT_TRUE(isPlaceholder(table, 0));
    EXPECT_FALSE(table.isColumnHidden(2));

    // Three placeholders now; pressing row 1's event cell clears it so the set text becomes a real
    // event, while rows 0 and 2 stay placeholders.
    table.onAddRow();
    table.onAddRow();
    emit table.cellPressed(1, 1);
    table.item(1, 1)->setText(QStringLiteral("开工"));
    // Leaving edit mode drops both unfilled placeholders and hides the remove column, so only the
    // filled row remains, now at row 0.
    table.setEditable(false);
    EXPECT_TRUE(table.isColumnHidden(2));
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(eventText(table, 0), QStringLiteral("开工"));

    // Only placeholders: one stays, and is not a milestone.
    MilestoneTableWdt empty;
    empty.setEditable(false);
    empty.setEditable(true);
    empty.onAddRow();
    // With nothing filled, one placeholder row survives leaving edit mode, but getMilestoneList
    // skips it.
    empty.setEditable(false);
    EXPECT_EQ(empty.rowCount(), 1);
    EXPECT_TRUE(empty.getMilestoneList().isEmpty());
    empty.onAddRow(); // not editable: nothing
    EXPECT_EQ(empty.rowCount(), 1);
}

TEST(MilestoneTableWdt, PressingAPlaceholderClearsItARealEventStays)
{
    MilestoneTableWdt table;
    table.setMilestoneList(milestones({{"开工", QDate(2016, 3, 1)}}));
    table.setEditable(true);
    table.onAddRow();
    // Pressing a placeholder's event cell empties its text, sets the real-event flag and turns the
    // text black.
    emit table.cellPressed(1, 1);
    EXPECT_EQ(eventText(table, 1), QString());
    EXPECT_FALSE(isPlaceholder(table, 1));
    EXPECT_EQ(table.item(1, 1)->foreground().color(), QColor(Qt::black));
    // Pressing a real event leaves its text untouched.
    emit table.cellPressed(0, 1);
    EXPECT_EQ(eventText(table, 0), QStringLiteral("开工"));
    emit table.cellPressed(1, 0); // the date column is left to its editor
    EXPECT_EQ(table.item(1, 0)->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST(MilestoneTableWdt, AnEventShowsWithoutControlsOfDirectionAndIsKeptAsSent)
{
    MilestoneTableWdt table;
    // U+202E is a bidirectional override character placed before the event text.
    table.setMilestoneList(milestones({{"\u202E主体封顶", QDate(2016, 3, 1)}}));
    const QModelIndex cell = table.model()->index(0, 1);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(table.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The delegate's display text drops the control, so the cell shows only the visible
    // characters.
    EXPECT_EQ(delegate->displayText(cell.data(), QLocale()), QStringLiteral("主体封顶"));
    const QList<SMilestone> back = table.getMilestoneList();
    ASSERT_EQ(back.size(), 1);
    // The stored event still starts with the control: it is dropped only when displaying.
    EXPECT_EQ(back.at(0).event, QStringLiteral("\u202E主体封顶"));
}

TEST(MilestoneTableWdt, AnEventTypedFromTheKeyboardIsKept)
{
    // Reached by keyboard the placeholder is never pressed: the editor starts
    // empty and what is typed becomes the event.
    MilestoneTableWdt table;
    table.setEditable(true);
    const QModelIndex cell = table.model()->index(0, 1);
    QStyleOptionViewItem option;
    // The event column's editor is a QLineEdit; the test owns it and deletes it itself.
    QWidget* editor = table.itemDelegate()->createEditor(table.viewport(), option, cell);
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    // Loading a placeholder gives empty editor text, not the prompt, so the prompt is never saved
    // as an event.
    table.itemDelegate()->setEditorData(line, cell);
    EXPECT_EQ(line->text(), QString());
    line->setText(QStringLiteral("主体封顶"));
    // Writing non-empty text back turns the placeholder into a real event, which getMilestoneList
    // then returns.
    table.itemDelegate()->setModelData(line, table.model(), cell);
    delete editor;
    const QList<SMilestone> back = table.getMilestoneList();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.at(0).event, QStringLiteral("主体封顶"));

    // An empty edit leaves the placeholder as it was.
    table.onAddRow();
    const QModelIndex second = table.model()->index(1, 1);
    editor = table.itemDelegate()->createEditor(table.viewport(), option, second);
    // The editor is written back untouched, i.e. empty, which must neither clear the prompt nor
    // set the real-event flag.
    table.itemDelegate()->setModelData(editor, table.model(), second);
    delete editor;
    EXPECT_TRUE(isPlaceholder(table, 1));
    EXPECT_EQ(eventText(table, 1), QStringLiteral("Click to input milestone event"));
}

TEST(MilestoneTableWdt, DatesAreEditedInACalendarField)
{
    MilestoneTableWdt table;
    table.setMilestoneList(milestones({{"开工", QDate(2016, 3, 1)}}));
    const QModelIndex cell = table.model()->index(0, 0);
    // Column 0 gets a date editor with a calendar popup of type KXCalendarWidget.
    QWidget* editor = table.itemDelegate()->createEditor(table.viewport(), QStyleOptionViewItem(), cell);
    auto* date = qobject_cast<VQDateEdit*>(editor);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->objectName(), QStringLiteral("MilestoneDelegate_DateEdit"));
    EXPECT_TRUE(date->calendarPopup());
    EXPECT_NE(qobject_cast<KXCalendarWidget*>(date->calendarWidget()), nullptr);
    // setEditorData loads the cell's date and setModelData stores the changed one, which
    // getMilestoneList then reports.
    table.itemDelegate()->setEditorData(date, cell);
    EXPECT_EQ(date->date(), QDate(2016, 3, 1));
    date->setDate(QDate(2016, 4, 2));
    table.itemDelegate()->setModelData(date, table.model(), cell);
    EXPECT_EQ(table.getMilestoneList().at(0).date, QDate(2016, 4, 2));
    delete editor;
}

TEST(MilestoneTableWdt, RemoveButtonsFindTheirRowByIdAndOnlyWhileEditable)
{
    MilestoneTableWdt table;
    table.setMilestoneList(milestones({{"a", QDate(2016, 1, 1)}, {"b", QDate(2016, 2, 1)}, {"c", QDate(2016, 3, 1)}}));
    QToolButton* second = removeButton(table, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->size(), QSize(50, 25));
    // While the table is not editable a click on a remove button removes nothing.
    second->click();
    EXPECT_EQ(table.rowCount(), 3);

    table.setEditable(true);
    // Each remove button carries a rowid property; ids are handed out consecutively, so row 2
    // holds firstId + 2.
    const int firstId = removeButton(table, 0)->property("rowid").toInt();
    EXPECT_EQ(removeButton(table, 2)->property("rowid").toInt(), firstId + 2);
    // The button fetched before edit mode still removes its row after it; "c" then moves up to row
    // 1.
    second->click();
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(eventText(table, 1), QStringLiteral("c"));
    // Row ids keep growing.
    table.onAddRow();
    // The new row takes firstId + 3 rather than the freed id, so ids stay unique after removals.
    EXPECT_EQ(removeButton(table, 2)->property("rowid").toInt(), firstId + 3);
}

TEST(MilestoneTableWdt, EventColumnFollowsTheWidth)
{
    MilestoneTableWdt table;
    // Columns 0 and 2 stay at 130 and 60 and column 1 takes the rest, never under 500: 900 - 190 =
    // 710, 690 - 190 = 500, and 400 would give 210, so 500 applies.
    for (const auto& c : {std::pair<int, int>{900, 710}, {690, 500}, {400, 500}}) {
        table.resize(c.first, 200);
        table.show();
        // Processing events lets the show and resize reach the table before widths are read.
        QApplication::processEvents();
        EXPECT_EQ(table.columnWidth(0), 130);
        EXPECT_EQ(table.columnWidth(1), c.second) << c.first;
        EXPECT_EQ(table.columnWidth(2), 60);
    }
}

TEST(MilestoneTableWdt, HoveringColoursTheRowUnderThePointer)
{
    MilestoneTableWdt table;
    table.setMilestoneList(milestones({{"a", QDate(2016, 1, 1)}, {"b", QDate(2016, 2, 1)}}));
    table.setEditable(false); // as the frame starts it
    table.setEditable(true);
    table.resize(800, 200);
    table.show();
    // The move goes to the viewport, where the item view receives mouse events, at the centre of
    // row 1's event cell.
    const QPoint over = table.visualRect(table.model()->index(1, 1)).center();
    QMouseEvent move(QEvent::MouseMove, over, table.viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &move);
    // Every cell of the row under the pointer, the remove column included, turns (220, 230, 240);
    // other rows keep #edf0f2.
    EXPECT_EQ(table.item(1, 0)->background().color(), QColor(220, 230, 240));
    EXPECT_EQ(table.item(1, 2)->background().color(), QColor(220, 230, 240));
    EXPECT_EQ(table.item(0, 1)->background().color(), QColor(QStringLiteral("#edf0f2")));
    table.setEditable(false);
    EXPECT_EQ(table.item(1, 0)->background().color(), QColor(QStringLiteral("#edf0f2")));
}

TEST(MilestoneTableFrm, EditButtonSwitchesModesAndLeavingEditingSaves)
{
    MilestoneTableFrm frame;
    // The edit button is found by the object name "VQButton".
    auto* edit = frame.findChild<VQButton*>(QStringLiteral("VQButton"));
    auto* addFrame = frame.findChild<KXFrame*>(QStringLiteral("MilestoneTableFrm_addFrm"));
    auto* add = frame.findChild<VQButton*>(QStringLiteral("MilestoneTableFrm_addBtn"));
    ASSERT_TRUE(edit && addFrame && add);
    EXPECT_EQ(frame.findChild<VQLabel*>(QStringLiteral("MilestoneTableFrm_Lbl"))->text(), QStringLiteral("Milestone Event"));
    EXPECT_EQ(edit->text(), QStringLiteral("Edit Milestone"));
    EXPECT_FALSE(frame.isEditable());
    EXPECT_FALSE(frame.milestoneTable()->isEditable());
    EXPECT_TRUE(addFrame->isHidden());

    QSignalSpy saved(&frame, &MilestoneTableFrm::saveMilestone);
    // The first click enters edit mode: the button reads "Save", the add row appears and the table
    // gains its placeholder.
    edit->click();
    EXPECT_EQ(edit->text(), QStringLiteral("Save"));
    EXPECT_TRUE(frame.isEditable());
    EXPECT_TRUE(frame.milestoneTable()->isEditable());
    EXPECT_FALSE(addFrame->isHidden());
    EXPECT_EQ(frame.milestoneTable()->rowCount(), 1);
    add->click();
    EXPECT_EQ(frame.milestoneTable()->rowCount(), 2);
    EXPECT_EQ(saved.count(), 0);
    // The second click saves: saveMilestone is emitted once and the unfilled row from the add
    // button is dropped, leaving one placeholder.
    edit->click();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(frame.milestoneTable()->rowCount(), 1);

    frame.setResave();
    EXPECT_EQ(edit->text(), QStringLiteral("Resave"));
    EXPECT_TRUE(frame.isEditable());
}

TEST(MilestoneTableFrm, SetEditableEndsInViewModeAndDecidesTheButton)
{
    MilestoneTableFrm frame;
    QSignalSpy saved(&frame, &MilestoneTableFrm::saveMilestone);
    auto* edit = frame.findChild<VQButton*>(QStringLiteral("VQButton"));
    // setEditable(true) passes through edit mode and saves once on the way out, ending in view
    // mode with the edit button visible.
    frame.setEditable(true);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_EQ(edit->text(), QStringLiteral("Edit Milestone"));
    EXPECT_FALSE(frame.milestoneTable()->isEditable());
    // setEditable(false) emits no further save and hides both the edit button and the add row.
    frame.setEditable(false);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(frame.findChild<KXFrame*>(QStringLiteral("MilestoneTableFrm_addFrm"))->isHidden());
}

TEST(TableHeadItem, BoldCentredAndOnlyEnabled)
{
    // Each of the four constructors is checked, including the copy from a plain QTableWidgetItem.
    const TableHeadItem items[] = {TableHeadItem(), TableHeadItem(QStringLiteral("日期")),
                                   TableHeadItem(QIcon(), QStringLiteral("事件")),
                                   TableHeadItem(QTableWidgetItem(QStringLiteral("x")))};
    for (const TableHeadItem& item : items) {
        EXPECT_TRUE(item.font().bold());
        EXPECT_EQ(item.font().pointSize(), 12);
        EXPECT_EQ(item.textAlignment(), int(Qt::AlignCenter));
        EXPECT_EQ(item.flags(), Qt::ItemIsEnabled);
    }
    // textWidth equals the horizontal advance of the item's text in its own bold 12-point font.
    EXPECT_EQ(items[1].textWidth(), QFontMetrics(items[1].font()).horizontalAdvance(QStringLiteral("日期")));
}
