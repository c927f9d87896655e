/*
 * Turns a Table into the rich table's HTML document and back. write builds one tr per entry of
 * rowCells and one td per cell, styling text through cellStyle. read parses the text and checks
 * the declared size against the limits. It then places each td by ri and cj or by running
 * counters, claims multi-cell spans in a bit grid so no two overlap, and decodes each span's style
 * with applyStyle.
 */
#include "RichTableHtml.h"

#include <QBitArray>
#include <QDomDocument>

namespace RichTableHtml {

namespace {

// Cell position counters run in 64 bits: spans in a file are arbitrary numbers.
bool insideGrid(qint64 row, qint64 column, const Table& table)
{
    return row >= 0 && column >= 0 && row < table.rows && column < table.columns;
}

// An attribute that is present but not a whole number, such as "two" or "2.5", gives the fallback
// just as a missing one does.
int intAttribute(const QDomElement& element, const QString& name, int fallback)
{
    if (!element.hasAttribute(name))
        return fallback;
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok);
    return ok ? value : fallback;
}

// Marks the region of a span as taken; false when it reaches outside the grid
// or over a region an earlier span of the file took.
bool claimSpan(const Cell& cell, const Table& table, QBitArray& spanned)
{
    // A cell at row 5 with rowspan 2147483647 gives lastRow 2147483651, beyond int, which
    // insideGrid then rejects instead of a wrapped negative value.
    const qint64 lastRow = qint64(cell.row) + cell.rowSpan - 1;
    const qint64 lastColumn = qint64(cell.column) + cell.columnSpan - 1;
    if (cell.rowSpan < 1 || cell.columnSpan < 1 || !insideGrid(lastRow, lastColumn, table))
        return false;
    // Every bit is checked before any is set, so a refused span leaves the grid as it was.
    for (qint64 r = cell.row; r <= lastRow; ++r)
        for (qint64 c = cell.column; c <= lastColumn; ++c)
            if (spanned.testBit(int(r * table.columns + c)))
                return false;
    for (qint64 r = cell.row; r <= lastRow; ++r)
        for (qint64 c = cell.column; c <= lastColumn; ++c)
            spanned.setBit(int(r * table.columns + c));
    return true;
}

} // namespace

// Weight is always written; size only for a font with a pixel size; italic, underline and
// alignment only when set and not left. A bold 12-pixel centred font gives "font-size:12pt;
// font-weight:bold; horizontal-align:center".
QString cellStyle(const QFont& font, int alignment)
{
    QStringList parts;
    if (font.pixelSize() > 0)
        parts << QStringLiteral("font-size:%1pt;").arg(font.pixelSize());
    parts << QStringLiteral("font-weight:%1;").arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
    if (font.italic())
        parts << QStringLiteral("font-style:italic;");
    if (font.underline())
        parts << QStringLiteral("text-decoration:underline;");
    if (alignment == kAlignCenter)
        parts << QStringLiteral("horizontal-align:center");
    else if (alignment == kAlignRight)
        parts << QStringLiteral("horizontal-align:right");
    return parts.join(QLatin1Char(' '));
}

bool applyStyle(const QString& style, QFont& font, int& alignment)
{
    if (style.isEmpty())
        return false;
    bool applied = false;
    // A part with no colon or more than one, such as the empty tail after a final ';', is skipped
    // and does not make the result true.
    const QStringList parts = style.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char(':'));
        if (pieces.size() != 2)
            continue;
        applied = true;
        const QString key = pieces.at(0).trimmed();
        const QString& value = pieces.at(1);
        if (key == QLatin1String("font-size")) {
            // The number runs up to the first 'p', so "12pt" gives 12; a value with no 'p', or
            // starting with one, leaves the size as it was.
            const int unit = value.indexOf(QLatin1Char('p'));
            if (unit > 0) {
                bool ok = false;
                const int size = value.left(unit).toInt(&ok);
                if (ok && size > 0)
                    font.setPixelSize(size);
            }
        } else if (key == QLatin1String("font-weight")) {
            font.setBold(value == QLatin1String("bold"));
        } else if (key == QLatin1String("font-style")) {
            // Any value turns italic, or underline below, on; neither is turned off here, and read
            // starts each texted cell from a new font with italic off.
            font.setItalic(true);
        } else if (key == QLatin1String("text-decoration")) {
            font.setUnderline(true);
        } else if (key == QLatin1String("horizontal-align")) {
            if (value == QLatin1String("center"))
                alignment = kAlignCenter;
            else if (value == QLatin1String("right"))
                alignment = kAlignRight;
            else
                alignment = kAlignLeft;
        }
    }
    return applied;
}

// Cells carry their ri and cj, so read places them by position rather than by order; spans of 1
// are left out, and read takes a missing span as 1.
QByteArray write(const Table& table)
{
    QDomDocument document;
    QDomElement html = document.createElement(QStringLiteral("html"));
    document.appendChild(html);
    QDomElement body = document.createElement(QStringLiteral("body"));
    body.setAttribute(QStringLiteral("style"),
                      QStringLiteral("font-family:'微软雅黑'; font-size:14pt; font-weight:bold; font-style:normal;"));
    html.appendChild(body);
    QDomElement tableElement = document.createElement(QStringLiteral("table"));
    tableElement.setAttribute(QStringLiteral("border"), 1);
    tableElement.setAttribute(QStringLiteral("align"), QStringLiteral("center"));
    tableElement.setAttribute(QStringLiteral("cellspacing"), 0);
    tableElement.setAttribute(QStringLiteral("cellpadding"), 0);
    tableElement.setAttribute(QStringLiteral("bgcolor"), QStringLiteral("#ffffff"));
    tableElement.setAttribute(QStringLiteral("rownum"), table.rows);
    tableElement.setAttribute(QStringLiteral("colnum"), table.columns);
    body.appendChild(tableElement);

    for (const QVector<Cell>& cells : table.rowCells) {
        QDomElement tr = document.createElement(QStringLiteral("tr"));
        tableElement.appendChild(tr);
        for (const Cell& cell : cells) {
            QDomElement td = document.createElement(QStringLiteral("td"));
            if (cell.rowSpan > 1)
                td.setAttribute(QStringLiteral("rowspan"), cell.rowSpan);
            if (cell.columnSpan > 1)
                td.setAttribute(QStringLiteral("colspan"), cell.columnSpan);
            td.setAttribute(QStringLiteral("ri"), cell.row);
            td.setAttribute(QStringLiteral("cj"), cell.column);
            // A cell without text gets an empty text node and no span, so read leaves its font and
            // alignment at the Cell defaults.
            if (cell.hasText && !cell.text.isEmpty()) {
                QDomElement span = document.createElement(QStringLiteral("span"));
                span.setAttribute(QStringLiteral("style"), cellStyle(cell.font, cell.alignment));
                span.appendChild(document.createTextNode(cell.text));
                td.appendChild(span);
            } else {
                td.appendChild(document.createTextNode(QString()));
            }
            tr.appendChild(td);
        }
    }
    return document.toString(4).toUtf8();
}

ReadResult read(const QString& text, Table& table, ParseError* error)
{
    QDomDocument document;
    ParseError parseError;
    // On failure the message, line and column go out only when error is given, and table is left
    // untouched.
    if (!document.setContent(text, true, &parseError.message, &parseError.line, &parseError.column)) {
        if (error)
            *error = parseError;
        return ReadResult::ParseError;
    }
    const QDomElement body = document.documentElement().firstChildElement(QStringLiteral("body"));
    const QDomElement tableElement = body.firstChildElement(QStringLiteral("table"));
    if (body.isNull() || tableElement.isNull())
        return ReadResult::NoTable;

    Table result;
    result.rows = intAttribute(tableElement, QStringLiteral("rownum"), 0);
    result.columns = intAttribute(tableElement, QStringLiteral("colnum"), 0);
    if (result.rows < 1 || result.columns < 1)
        return ReadResult::BadSize;
    // The product is taken in 64 bits: 10000 by 10000 passes each side's limit but gives 100000000
    // cells, beyond kMaxCells.
    if (result.rows > kMaxRows || result.columns > kMaxColumns
        || qint64(result.rows) * result.columns > kMaxCells)
        return ReadResult::TooLarge;

    QBitArray spanned(result.rows * result.columns);
    qint64 rowCounter = 0;
    for (QDomElement tr = tableElement.firstChildElement(QStringLiteral("tr")); !tr.isNull();
         tr = tr.nextSiblingElement(QStringLiteral("tr")), ++rowCounter) {
        QVector<Cell> cells;
        qint64 columnCounter = 0;
        for (QDomElement td = tr.firstChildElement(QStringLiteral("td")); !td.isNull();
             td = td.nextSiblingElement(QStringLiteral("td"))) {
            const int rowSpan = intAttribute(td, QStringLiteral("rowspan"), 1);
            const int columnSpan = intAttribute(td, QStringLiteral("colspan"), 1);
            // ri and cj win; only when one is missing, not a number or negative does the cell take
            // the tr's index or the running column count.
            qint64 row = intAttribute(td, QStringLiteral("ri"), -1);
            qint64 column = intAttribute(td, QStringLiteral("cj"), -1);
            if (row < 0)
                row = rowCounter;
            if (column < 0)
                column = columnCounter;
            // The counter moves by the declared colspan even for cells dropped below, so after a
            // td with colspan 3 the next td without cj lands in column 3.
            columnCounter += columnSpan;
            if (!insideGrid(row, column, result))
                continue;

            Cell cell;
            cell.row = int(row);
            cell.column = int(column);
            // A refused claim makes the cell 1 by 1 but keeps it and its text.
            if ((rowSpan > 1 || columnSpan > 1)) {
                cell.rowSpan = rowSpan;
                cell.columnSpan = columnSpan;
                if (!claimSpan(cell, result, spanned)) {
                    cell.rowSpan = 1;
                    cell.columnSpan = 1;
                }
            }
            cell.text = td.text();
            if (!cell.text.isEmpty()) {
                cell.hasText = true;
                // Texted cells start from a fixed family at 14 points, plain and left-aligned, and
                // the span's style overrides only the keys it carries.
                cell.font = QFont(QStringLiteral("微软雅黑"), 14);
                cell.font.setBold(false);
                cell.font.setItalic(false);
                cell.alignment = kAlignLeft;
                const QDomElement span = td.firstChildElement(QStringLiteral("span"));
                const QString style = span.attribute(QStringLiteral("style"));
                if (!span.isNull() && !style.isEmpty())
                    applyStyle(style, cell.font, cell.alignment);
            }
            cells.append(cell);
        }
        result.rowCells.append(cells);
    }
    // The table is assigned only here, so every early return leaves the caller's table as it was.
    table = result;
    return ReadResult::Ok;
}

} // namespace RichTableHtml
