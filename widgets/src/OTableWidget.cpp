/*
 * A table that the user formats and reshapes: a context menu for copy, cut, paste, insert, remove,
 * merge and delete, slots that toggle font and alignment on the selected cells, and HTML save and
 * load through RichTableHtml. With the headers hidden, rows and columns are resized by dragging
 * cell borders. Mouse moves without a drag set m_overRowBorder or m_overColumnBorder; a press then
 * picks the row or column and its origin, later moves set its size, and release returns everything
 * to the state resetAdjust sets. m_editable gates editing, cut, paste, delete and the menu.
 */
#include "OTableWidget.h"

#include "details/RichTableHtml.h"

#include "SharedIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>
#include <QSet>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

// Warnings from saving and loading HTML go to this category.
Q_LOGGING_CATEGORY(lcRichTable, "kx.widgets.richtable")

namespace {

// The largest and smallest pixel sizes onFontLarger and onFontLesser will set.
constexpr int kLargestPixelSize = 100;
constexpr int kSmallestPixelSize = 6;

QIcon menuIcon(const char* path)
{
    return sharedIcon(QString::fromLatin1(path));
}

} // namespace

OTableWidget::OTableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    InitializeUI();
}

OTableWidget::OTableWidget(const int& rows, const int& columns, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
    InitializeUI();
}

OTableWidget::~OTableWidget()
{
    // The context menu has no parent; the other two are children of the table.
    delete m_contextMenu;
}

void OTableWidget::InitializeUI()
{
    // Sets the drag state before any mouse event can read it.
    resetAdjust();
    setEditable(true);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Borders are dragged down to the tolerance, below the headers' own minimum.
    horizontalHeader()->setMinimumSectionSize(m_borderTolerance);
    verticalHeader()->setMinimumSectionSize(m_borderTolerance);
    // Moves without a pressed button arrive, so borders can be found.
    setMouseTracking(true);
}

void OTableWidget::setEditable(const bool& editable)
{
    m_editable = editable;
    setEditTriggers(editable ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
}

// Built on first use and kept; the context menu adds it once.
QMenu* OTableWidget::getInsertMenu()
{
    if (!m_insertMenu) {
        m_insertMenu = new QMenu(tr("Insert"), this);
        m_insertMenu->addAction(menuIcon(":/icon/resources/images/insert_row_front.png"), tr("Insert Row Front"),
                                this, &OTableWidget::InsertRowFront);
        m_insertMenu->addAction(menuIcon(":/icon/resources/images/insert_row_after.png"), tr("Insert Row After"),
                                this, &OTableWidget::InsertRowAfter);
        m_insertMenu->addAction(menuIcon(":/icon/resources/images/insert_col_left.png"), tr("Insert Column Left"),
                                this, &OTableWidget::InsertColumnLeft);
        m_insertMenu->addAction(menuIcon(":/icon/resources/images/insert_col_right.png"),
                                tr("Insert Column Right"), this, &OTableWidget::InsertColumnRight);
    }
    return m_insertMenu;
}

QMenu* OTableWidget::getRemoveMenu()
{
    if (!m_removeMenu) {
        m_removeMenu = new QMenu(tr("Remove"), this);
        m_removeMenu->addAction(menuIcon(":/icon/resources/images/remove_row.png"), tr("Remove Row"), this,
                                &OTableWidget::onRemoveRow);
        m_removeMenu->addAction(menuIcon(":/icon/resources/images/remove_col.png"), tr("Remove Column"), this,
                                &OTableWidget::onRemoveColumn);
    }
    return m_removeMenu;
}

void OTableWidget::createContextMenu()
{
    // Made without a parent, so the destructor deletes it.
    m_contextMenu = new QMenu(tr("Context Menu"));
    m_contextMenu->addAction(menuIcon(":/icon/Set_MainFrame/BRASK/resources/images/copy.png"), tr("Copy"), this,
                             &OTableWidget::onCopy);
    m_contextMenu->addAction(menuIcon(":/icon/Set_MainFrame/BRASK/resources/images/cut.png"), tr("Cut"), this,
                             &OTableWidget::onCut);
    m_contextMenu->addAction(menuIcon(":/icon/Set_MainFrame/BRASK/resources/images/paste.png"), tr("Paste"), this,
                             &OTableWidget::onPaste);
    m_contextMenu->addSeparator();
    m_contextMenu->addMenu(getInsertMenu());
    m_contextMenu->addMenu(getRemoveMenu());
    m_contextMenu->addAction(menuIcon(":/icon/Set_MainFrame/BRASK/resources/images/paste.png"), tr("Merge Cell"),
                             this, &OTableWidget::onMergeCell);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(menuIcon(":/icon/resources/images/delete.png"), tr("Delete Table"), this,
                             &OTableWidget::onDeleteTable);
}

bool OTableWidget::MyInsertRow(const int& position, int count, bool before)
{
    // Valid targets run from 0 to rowCount, so appending is allowed. Example: 5 rows, position 4
    // after gives index 5 and appends; with no current row, InsertRowAfter asks for 6 and nothing
    // is inserted.
    const int index = before ? position : position + 1;
    if (index < 0 || index > rowCount() || count < 1)
        return false;
    for (int i = 0; i < count; ++i)
        insertRow(index);
    return true;
}

bool OTableWidget::MyInsertColumn(const int& position, int count, bool before)
{
    // Same range rule as MyInsertRow, with columns.
    const int index = before ? position : position + 1;
    if (index < 0 || index > columnCount() || count < 1)
        return false;
    for (int i = 0; i < count; ++i)
        insertColumn(index);
    return true;
}

void OTableWidget::InsertRowFront()
{
    const int row = currentRow();
    // Without a current row the new row goes at the end.
    MyInsertRow(row < 0 ? rowCount() : row, 1, true);
}

void OTableWidget::InsertRowAfter()
{
    const int row = currentRow();
    MyInsertRow(row < 0 ? rowCount() : row, 1, false);
}

void OTableWidget::InsertColumnLeft()
{
    const int column = currentColumn();
    MyInsertColumn(column < 0 ? columnCount() : column, 1, true);
}

void OTableWidget::InsertColumnRight()
{
    const int column = currentColumn();
    MyInsertColumn(column < 0 ? columnCount() : column, 1, false);
}

void OTableWidget::onMergeCell()
{
    // The merge covers the selection's bounding box, including unselected cells in it. Example:
    // cells (1,2) and (3,4) selected give a span at (1,2) of 3 rows by 3 columns.
    const QModelIndexList indexes = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // A single cell or nothing selected leaves the spans as they are.
    if (indexes.size() <= 1)
        return;
    int top = indexes.first().row();
    int bottom = top;
    int left = indexes.first().column();
    int right = left;
    for (const QModelIndex& index : indexes) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    setSpan(top, left, bottom - top + 1, right - left + 1);
}

void OTableWidget::onRemoveRow()
{
    const int row = currentRow();
    if (row >= 0 && row < rowCount())
        removeRow(row);
}

void OTableWidget::onRemoveColumn()
{
    const int column = currentColumn();
    if (column >= 0 && column < columnCount())
        removeColumn(column);
}

// Only cells that have an item are returned, so formatting slots skip empty, never-filled cells.
QList<QTableWidgetItem*> OTableWidget::selectedCellItems() const
{
    QList<QTableWidgetItem*> items;
    if (!selectionModel() || !selectionModel()->hasSelection())
        return items;
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    for (const QModelIndex& index : indexes)
        if (QTableWidgetItem* cell = item(index.row(), index.column()))
            items.append(cell);
    return items;
}

void OTableWidget::onBoldFont()
{
    for (QTableWidgetItem* cell : selectedCellItems()) {
        QFont font = cell->font();
        // Each cell flips from its own state, so a mixed selection stays mixed.
        font.setBold(!font.bold());
        cell->setFont(font);
    }
}

void OTableWidget::onItalicFont()
{
    for (QTableWidgetItem* cell : selectedCellItems()) {
        QFont font = cell->font();
        font.setItalic(!font.italic());
        cell->setFont(font);
    }
}

void OTableWidget::onUnserLineFont()
{
    for (QTableWidgetItem* cell : selectedCellItems()) {
        QFont font = cell->font();
        font.setUnderline(!font.underline());
        cell->setFont(font);
    }
}

void OTableWidget::onFontLarger()
{
    for (QTableWidgetItem* cell : selectedCellItems()) {
        QFont font = cell->font();
        // The size grows one pixel per call and stops at kLargestPixelSize.
        const int size = std::min(font.pixelSize() + 1, kLargestPixelSize);
        // A font given in points reports -1 pixels; 0 is no size, and it stays.
        if (size <= 0)
            continue;
        font.setPixelSize(size);
        cell->setFont(font);
    }
}

void OTableWidget::onFontLesser()
{
    for (QTableWidgetItem* cell : selectedCellItems()) {
        QFont font = cell->font();
        // A font in points reports -1 pixels, which becomes kSmallestPixelSize (6 pixels) here.
        font.setPixelSize(std::max(font.pixelSize() - 1, kSmallestPixelSize));
        cell->setFont(font);
    }
}

void OTableWidget::onAlignLeft()
{
    for (QTableWidgetItem* cell : selectedCellItems())
        cell->setTextAlignment(RichTableHtml::kAlignLeft);
}

void OTableWidget::onAlignCenter()
{
    for (QTableWidgetItem* cell : selectedCellItems())
        cell->setTextAlignment(RichTableHtml::kAlignCenter);
}

void OTableWidget::onAlignRight()
{
    for (QTableWidgetItem* cell : selectedCellItems())
        cell->setTextAlignment(RichTableHtml::kAlignRight);
}

void OTableWidget::onCopy()
{
    // The selected cells' texts as lines of tab-separated fields, from the
    // selection's top-left corner.
    const QModelIndexList indexes = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (indexes.isEmpty())
        return;
    // Starts outside the table so the first index sets all four bounds.
    int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
    for (const QModelIndex& index : indexes) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList fields;
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem* cell = item(r, c);
            // Unselected cells inside the box give empty fields, keeping the columns aligned.
            // Example: (0,0) and (1,2) selected give 2 lines of 3 fields each.
            fields << (cell && selectionModel()->isSelected(model()->index(r, c)) ? cell->text() : QString());
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void OTableWidget::onCut()
{
    if (!m_editable)
        return;
    onCopy();
    // Only the text is cleared; the items stay with their fonts and alignment.
    for (QTableWidgetItem* cell : selectedCellItems())
        cell->setText(QString());
}

void OTableWidget::onPaste()
{
    // Lines of tab-separated fields go into the cells from the current cell
    // on; what reaches past the table's edge is dropped.
    if (!m_editable || currentRow() < 0 || currentColumn() < 0)
        return;
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // Example: current cell (2,1) and clipboard a, tab, b, newline, c fill (2,1) with a, (2,2)
    // with b and (3,1) with c. A trailing newline gives an empty last line, which blanks the first
    // cell of the next row.
    for (int i = 0; i < lines.size() && currentRow() + i < rowCount(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        for (int j = 0; j < fields.size() && currentColumn() + j < columnCount(); ++j) {
            const int r = currentRow() + i;
            const int c = currentColumn() + j;
            if (QTableWidgetItem* cell = item(r, c))
                cell->setText(fields.at(j));
            else
                setItem(r, c, new QTableWidgetItem(fields.at(j)));
        }
    }
}

void OTableWidget::onDeleteTable()
{
    // Empties the table; an owner that shows the table removes it on its own.
    if (!m_editable)
        return;
    // Spans belong to the view and are kept by clear(), so they are removed first.
    clearSpans();
    clear();
    setRowCount(0);
    setColumnCount(0);
}

bool OTableWidget::SaveAsHtml(const QString& path)
{
    RichTableHtml::Table table;
    table.rows = rowCount();
    table.columns = columnCount();
    // Keys are row * columns + column in 64 bits, so large tables do not overflow int.
    QSet<qint64> covered;
    for (int i = 0; i < table.rows; ++i) {
        QVector<RichTableHtml::Cell> cells;
        for (int j = 0; j < table.columns; ++j) {
            // Cells hidden under a span are skipped, so each spanned area gives one Cell at its
            // top-left. Example: 3 columns and a 2x2 span at (0,0) cover keys 0, 1, 3 and 4; row 0
            // writes (0,0) and (0,2), and row 1 writes only (1,2).
            if (covered.contains(qint64(i) * table.columns + j))
                continue;
            RichTableHtml::Cell cell;
            cell.row = i;
            cell.column = j;
            cell.rowSpan = rowSpan(i, j);
            cell.columnSpan = columnSpan(i, j);
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                for (int r = i; r < i + cell.rowSpan; ++r)
                    for (int c = j; c < j + cell.columnSpan; ++c)
                        covered.insert(qint64(r) * table.columns + c);
            // Cells without an item keep Cell's default values.
            if (const QTableWidgetItem* content = item(i, j)) {
                cell.hasText = !content->text().isEmpty();
                cell.text = content->text();
                cell.font = content->font();
                cell.alignment = content->textAlignment();
            }
            cells.append(cell);
        }
        table.rowCells.append(cells);
    }

    // Written aside and moved into place, so a failed write leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcRichTable) << "failed to open file:" << file.errorString();
        return false;
    }
    file.write(RichTableHtml::write(table));
    if (!file.commit()) {
        qCWarning(lcRichTable) << "failed to write file:" << file.errorString();
        return false;
    }
    return true;
}

bool OTableWidget::LoadFromHtml(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRichTable) << "failed to open file:" << file.errorString();
        return false;
    }
    QTextStream stream(&file);
    // The file is read as UTF-8 whatever the system locale.
    stream.setCodec("UTF-8");
    const QString text = stream.readAll();

    RichTableHtml::Table table;
    RichTableHtml::ParseError error;
    // Every failing result returns before the table is touched, so a bad file leaves the current
    // contents.
    switch (RichTableHtml::read(text, table, &error)) {
    case RichTableHtml::ReadResult::Ok:
        break;
    case RichTableHtml::ReadResult::ParseError:
        qCWarning(lcRichTable).noquote()
            << tr("Parse error at line %1, column %2:\n%3").arg(error.line).arg(error.column).arg(error.message);
        return false;
    case RichTableHtml::ReadResult::TooLarge:
        qCWarning(lcRichTable) << "table too large:" << path;
        return false;
    case RichTableHtml::ReadResult::NoTable:
    case RichTableHtml::ReadResult::BadSize:
        return false;
    }

    // Spans belong to the view, not to the items: the old ones go as well.
    clearSpans();
    clear();
    setRowCount(table.rows);
    setColumnCount(table.columns);
    for (const QVector<RichTableHtml::Cell>& cells : qAsConst(table.rowCells)) {
        for (const RichTableHtml::Cell& cell : cells) {
            // Spans are set for cells without text as well, so empty merged cells keep their
            // shape.
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                setSpan(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
            if (!cell.hasText)
                continue;
            auto* content = new QTableWidgetItem(cell.text);
            content->setFont(cell.font);
            content->setTextAlignment(cell.alignment);
            setItem(cell.row, cell.column, content);
        }
    }
    resizeColumnsToContents();
    return true;
}

void OTableWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // A read-only table shows no menu.
    if (!m_editable)
        return;
    if (!m_contextMenu)
        createContextMenu();
    m_contextMenu->exec(event->globalPos());
}

void OTableWidget::resetAdjust()
{
    m_resizeRow = -1;
    m_resizeColumn = -1;
    m_dragging = false;
    m_overRowBorder = false;
    m_overColumnBorder = false;
    m_dragOrigin = -1;
}

void OTableWidget::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first so currentRow and currentColumn name the pressed cell.
    QTableWidget::mousePressEvent(event);
    // A press away from a border leaves the drag state off.
    if (!m_overRowBorder && !m_overColumnBorder)
        return;
    m_resizeRow = currentRow();
    m_resizeColumn = currentColumn();
    if (m_resizeRow < 0 || m_resizeColumn < 0) {
        resetAdjust();
        return;
    }
    m_dragging = true;
    const QRect cell = visualRect(model()->index(m_resizeRow, m_resizeColumn));
    // Near the top (left) edge the row above (column to the left) is the one
    // that changes.
    if (m_overRowBorder) {
        // Example: a press on the top edge of row 3 resizes row 2, measured from row 2's top; on
        // row 0 it stays row 0.
        if (std::abs(event->pos().y() - cell.top()) < m_borderTolerance)
            m_resizeRow = std::max(0, m_resizeRow - 1);
        m_dragOrigin = visualRect(model()->index(m_resizeRow, m_resizeColumn)).top();
    } else {
        if (std::abs(event->pos().x() - cell.left()) < m_borderTolerance)
            m_resizeColumn = std::max(0, m_resizeColumn - 1);
        m_dragOrigin = visualRect(model()->index(m_resizeRow, m_resizeColumn)).left();
    }
}

void OTableWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Without a drag, the move only sets the border flags and the cursor; outside any cell the
    // flags keep their last values and the base handler is skipped.
    if (!m_dragging) {
        const QModelIndex index = indexAt(event->pos());
        if (!index.isValid())
            return;
        m_overRowBorder = false;
        m_overColumnBorder = false;
        const QRect cell = visualRect(index);
        const QPoint p = event->pos();
        // Column borders are tested first, so a corner gives a column resize.
        if (std::abs(p.x() - cell.left()) < m_borderTolerance || std::abs(p.x() - cell.right()) < m_borderTolerance) {
            viewport()->setCursor(Qt::SplitHCursor);
            m_overColumnBorder = true;
        } else if (std::abs(p.y() - cell.top()) < m_borderTolerance
                   || std::abs(p.y() - cell.bottom()) < m_borderTolerance) {
            viewport()->setCursor(Qt::SplitVCursor);
            m_overRowBorder = true;
        } else {
            viewport()->setCursor(Qt::ArrowCursor);
        }
    } else if (m_overColumnBorder) {
        // Size is the distance from the origin: origin 100 and pointer x 180 give width 80; sizes
        // under the tolerance are ignored.
        const int width = event->pos().x() - m_dragOrigin;
        if (width < m_borderTolerance)
            return;
        setColumnWidth(m_resizeColumn, width);
    } else if (m_overRowBorder) {
        const int height = event->pos().y() - m_dragOrigin;
        if (height < m_borderTolerance)
            return;
        setRowHeight(m_resizeRow, height);
    }
    QTableWidget::mouseMoveEvent(event);
}

void OTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends a drag and forgets the border flags until the next move sets them.
    resetAdjust();
    viewport()->setCursor(Qt::ArrowCursor);
    QTableWidget::mouseReleaseEvent(event);
}
