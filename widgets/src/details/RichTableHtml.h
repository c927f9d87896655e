#pragma once

#include <QFont>
#include <QString>
#include <QVector>

// The rich table's HTML file: an XML-well-formed html/body/table document with
// one tr per row and one td per cell that starts a region (row and column in
// the attributes ri and cj, spans in rowspan and colspan), the cell's text in a
// span whose style carries the font and the alignment.
namespace RichTableHtml {

// Alignments written and read (Qt's alignment flags).
constexpr int kAlignLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kAlignCenter = Qt::AlignCenter;
constexpr int kAlignRight = Qt::AlignRight | Qt::AlignVCenter;

// The largest table a file may declare: the table widget keeps one slot per
// cell, so a file is refused before it can make the table allocate more.
constexpr int kMaxRows = 10000;
constexpr int kMaxColumns = 10000;
constexpr qint64 kMaxCells = 1000000;

struct Cell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    bool hasText = false;
    QString text;
    QFont font;
    int alignment = kAlignLeft;
};

struct Table
{
    int rows = 0;
    int columns = 0;
    // One entry per tr, each with its cells in order.
    QVector<QVector<Cell>> rowCells;
};

// The style text of a cell's span, e.g. "font-size:12pt; font-weight:bold;
// font-style:italic; horizontal-align:center".
QString cellStyle(const QFont& font, int alignment);

// Applies the keys font-size, font-weight, font-style, text-decoration and
// horizontal-align of a style text to font and alignment. True when at least
// one part of the text was a key and a value.
bool applyStyle(const QString& style, QFont& font, int& alignment);

// The document, as UTF-8 text indented by four spaces.
QByteArray write(const Table& table);

enum class ReadResult {
    Ok,
    ParseError,   // the text is not well-formed; see the error fields
    NoTable,      // no body or no table element
    BadSize,      // rownum or colnum missing, malformed or below 1
    TooLarge,     // the declared size is beyond the limits above
};

struct ParseError
{
    QString message;
    int line = 0;
    int column = 0;
};

// Reads the document into table. Cells whose position lies outside the
// declared grid are dropped, and so are spans that reach outside it or over a
// region already spanned; the cell's text stays when only its span is dropped.
ReadResult read(const QString& text, Table& table, ParseError* error);

} // namespace RichTableHtml
