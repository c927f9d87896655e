/*
 * A three-column editor for a list of dated milestones: a date, an event text and a delete button
 * in each row. Rows are built by onMileStoneAppendRow with today's date and a grey placeholder
 * event. The event item's Qt::UserRole flag separates real text from the placeholder, and both
 * getMilestoneList and the switch to read-only filter rows on it. In editable mode the remove
 * column shows, pressing the placeholder clears it, and each delete button finds its row through
 * an id property. The row under the pointer is highlighted through hoverRow.
 */
#include "MilestoneTableWdt.h"

#include "MilestoneDelegate.h"
#include "TableRemoveWdt.h"
#include "VQToolButton.h"
#include "details/MilestoneCells.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

using namespace MilestoneCells;

namespace {

constexpr int kRowHeight = 35;
// All three columns get these flags, the remove column included, so its cell can be selected like
// the others.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
// Property key for the id that ties a delete button, and the cell widget holding it, to one row.
const char* const kRowIdProperty = "rowid";

QColor dateColor()
{
    return QColor(QStringLiteral("#0094f1"));
}

QColor rowColor()
{
    return QColor(QStringLiteral("#edf0f2"));
}

QColor hoverColor()
{
    return QColor(220, 230, 240);
}

QString placeholderText()
{
    return MilestoneTableWdt::tr("Click to input milestone event");
}

QTableWidgetItem* dateItem(const QDate& date)
{
    auto* item = new QTableWidgetItem(date.toString(dateFormat()));
    item->setTextAlignment(Qt::AlignCenter);
    item->setForeground(dateColor());
    item->setFlags(kCellFlags);
    return item;
}

// Qt::UserRole stores whether the text is a real event (true, black) or the placeholder (false,
// grey); getMilestoneList and setEditable drop rows on that flag.
QTableWidgetItem* eventItem(const QString& text, bool real)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(real ? QColor(Qt::black) : QColor(Qt::gray));
    item->setData(Qt::UserRole, real);
    item->setFlags(kCellFlags);
    return item;
}

} // namespace

MilestoneTableWdt::MilestoneTableWdt(QWidget* parent)
    : QTableWidget(parent)
    , m_delegate(new MilestoneDelegate(this))
{
    setObjectName(QStringLiteral("MilestoneTableWdt"));
    setColumnCount(3);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setItemDelegate(m_delegate);
    // A press on a placeholder event clears it before editing starts, so the user never types
    // after the placeholder text.
    connect(this, &QTableWidget::cellPressed, this, &MilestoneTableWdt::onCellPressed);
}

void MilestoneTableWdt::setMilestoneList(const QList<SMilestone>& milestones)
{
    // Contents are cleared and every row removed, so an empty list leaves a table with zero rows.
    clearContents();
    for (int row = rowCount() - 1; row >= 0; --row)
        removeRow(row);
    if (milestones.isEmpty())
        return;
    // Rows are first appended with today's date and the placeholder; the loop below overwrites
    // both cells.
    onMileStoneAppendRow(milestones.size());
    QList<SMilestone> sorted = milestones;
    // std::sort is not stable, so milestones on the same date may come out in any order.
    std::sort(sorted.begin(), sorted.end(),
              [](const SMilestone& a, const SMilestone& b) { return a.date < b.date; });
    for (int row = 0; row < sorted.size(); ++row) {
        // The date item made by onMileStoneAppendRow is reused and only its text changes; the
        // event item is replaced with one flagged real.
        item(row, DateColumn)->setText(sorted.at(row).date.toString(dateFormat()));
        setItem(row, EventColumn, eventItem(sorted.at(row).event, true));
    }
}

QList<SMilestone> MilestoneTableWdt::getMilestoneList() const
{
    QList<SMilestone> milestones;
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem* date = item(row, DateColumn);
        const QTableWidgetItem* event = item(row, EventColumn);
        // Placeholder rows, rows with an empty date or event, and rows without items are left out;
        // a date text that does not match dateFormat() becomes an invalid QDate.
        if (!date || !event || date->text().isEmpty() || event->text().isEmpty()
            || !event->data(Qt::UserRole).toBool())
            continue;
        milestones.append({event->text(), QDate::fromString(date->text(), dateFormat())});
    }
    return milestones;
}

// Edit triggers, selection, style, mouse tracking and the remove column follow the mode; mouse
// tracking is on only while editable, so hovering without a button reaches the table only then.
void MilestoneTableWdt::setEditable(bool editable)
{
    m_editable = editable;
    clearSelection();
    if (editable) {
        setEditTriggers(AllEditTriggers);
        setSelectionMode(SingleSelection);
        setSelectionBehavior(SelectItems);
        // No bottom border: the add button's frame follows under the table.
        setStyleSheet(QStringLiteral(
            "MilestoneTableWdt{background-color:#edf0f2;font:12pt;border-left:1px solid #d7d7d7;"
            "border-right:1px solid #d7d7d7;border-top:1px solid #d7d7d7;}"));
    } else {
        setEditTriggers(NoEditTriggers);
        setSelectionMode(NoSelection);
        setSelectionBehavior(SelectRows);
        setStyleSheet(QStringLiteral("MilestoneTableWdt{background-color:#edf0f2;font:12pt;border:1px solid #d7d7d7;}"));
    }
    setMouseTracking(editable);

    if (editable) {
        setColumnHidden(RemoveColumn, false);
        // An editable table always offers at least one row to type into.
        if (rowCount() == 0)
            onMileStoneAppendRow(1);
    } else {
        setColumnHidden(RemoveColumn, true);
        // The first switch to read-only returns here, so it neither prunes rows nor clears the
        // hover colour.
        if (m_firstSwitchPending) {
            m_firstSwitchPending = false;
            return;
        }
        // Rows that never got an event go; at least one row stays.
        for (int row = rowCount() - 1; row >= 0 && rowCount() > 1; --row) {
            // Example: three placeholder rows lose rows 2 and 1, and row 0 stays although it has
            // no event.
            const QTableWidgetItem* event = item(row, EventColumn);
            if (!event || !event->data(Qt::UserRole).toBool() || event->text().isEmpty())
                removeRow(row);
        }
    }
    // Passing -1 matches no row, so every cell gets the plain row colour.
    hoverRow(-1);
}

bool MilestoneTableWdt::isEditable() const
{
    return m_editable;
}

void MilestoneTableWdt::onAddRow()
{
    // Read-only tables ignore the add request.
    if (m_editable)
        onMileStoneAppendRow(1);
}

// Appends count rows at the end; zero or a negative count adds none.
void MilestoneTableWdt::onMileStoneAppendRow(const int& count)
{
    for (int i = 0; i < count; ++i) {
        const int row = rowCount();
        insertRow(row);
        setItem(row, DateColumn, dateItem(QDate::currentDate()));
        setItem(row, EventColumn, eventItem(placeholderText(), false));
        auto* remove = new QTableWidgetItem;
        remove->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        remove->setFlags(kCellFlags);
        setItem(row, RemoveColumn, remove);
        // The button widget sits over an item of its own, so hoverRow colours this column as well.
        setCellWidget(row, RemoveColumn, CreateDeleteButton());
        setRowHeight(row, kRowHeight);
    }
}

void MilestoneTableWdt::onMilestoneActivated(int row, int)
{
    // Activating the last row while editable appends a new one, so a blank row stays at the
    // bottom.
    if (m_editable && row == rowCount() - 1)
        onMileStoneAppendRow(1);
}

TableRemoveWdt* MilestoneTableWdt::CreateDeleteButton()
{
    auto* cell = new TableRemoveWdt(this);
    auto* layout = new QHBoxLayout(cell);
    auto* button = new VQToolButton(QStringLiteral("MilestoneTableWdt_removeBtn"), cell);
    button->setFixedSize(50, 25);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(button);
    layout->addStretch();
    // Ids only increase, so an id still names the same row after removals have shifted the row
    // indexes.
    const int id = m_nextRowId++;
    cell->setProperty(kRowIdProperty, id);
    button->setProperty(kRowIdProperty, id);
    connect(button, &QToolButton::clicked, this, &MilestoneTableWdt::onRemoveMilestoneRow);
    connect(cell, &TableRemoveWdt::movePos, this, &MilestoneTableWdt::onMovePos);
    return cell;
}

void MilestoneTableWdt::onRemoveMilestoneRow()
{
    // The id comes from the sender, so the slot does nothing when called directly rather than from
    // a button.
    if (!m_editable || !sender())
        return;
    const QVariant id = sender()->property(kRowIdProperty);
    if (!id.isValid())
        return;
    int found = -1;
    // Ids are unique, so at most one row matches and the loop needs no early exit.
    for (int row = 0; row < rowCount(); ++row) {
        const QWidget* cell = cellWidget(row, RemoveColumn);
        if (cell && cell->property(kRowIdProperty) == id)
            found = row;
    }
    if (found >= 0)
        removeRow(found);
}

void MilestoneTableWdt::onCellPressed(int row, int column)
{
    if (column != EventColumn)
        return;
    QTableWidgetItem* event = item(row, EventColumn);
    // Only a placeholder, whose flag is false, is cleared; real text stays as it is.
    if (!event || event->data(Qt::UserRole).toBool())
        return;
    // The placeholder makes way for typing.
    event->setText(QString());
    // The index comes from the item itself, so it is the pressed cell even if rows have moved.
    MilestoneCells::markReal(model(), indexFromItem(event));
}

void MilestoneTableWdt::hoverRow(int row)
{
#ifdef OQTUTILS_BUILD
    setCurrentItem(nullptr);
#endif
    // Every cell of every row is repainted, so the previously hovered row goes back to rowColor in
    // the same pass.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* cell = item(r, c))
                cell->setBackground(r == row ? hoverColor() : rowColor());
}

void MilestoneTableWdt::onMovePos(QPoint pos)
{
    const QModelIndex index = indexAt(pos);
    // Positions outside every cell leave the current highlight as it is.
    if (index.isValid())
        hoverRow(index.row());
}

void MilestoneTableWdt::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
    onMovePos(event->pos());
}

void MilestoneTableWdt::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // Date 130 and remove 60 leave width - 190 for the event, but never under 500: at width 800
    // the event column gets 610, at 600 it still gets 500 and overflows with the scroll bars off.
    setColumnWidth(DateColumn, 130);
    setColumnWidth(EventColumn, std::max(width() - 190, 500));
    setColumnWidth(RemoveColumn, 60);
}
