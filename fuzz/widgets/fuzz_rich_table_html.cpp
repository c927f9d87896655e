// The rich table's HTML file as any file may hold it: a table that reads keeps
// every cell and span inside its declared grid, and what the table writes back
// reads again as the same grid.
#include "FuzzInput.h"
#include "RichTableHtml.h"

namespace {

bool insideGrid(const RichTableHtml::Cell& cell, const RichTableHtml::Table& table)
{
    return cell.row >= 0 && cell.column >= 0 && cell.rowSpan >= 1 && cell.columnSpan >= 1
        && qint64(cell.row) + cell.rowSpan <= table.rows && qint64(cell.column) + cell.columnSpan <= table.columns;
}

bool sameGrid(const RichTableHtml::Table& a, const RichTableHtml::Table& b)
{
    if (a.rows != b.rows || a.columns != b.columns || a.rowCells.size() != b.rowCells.size())
        return false;
    for (int r = 0; r < a.rowCells.size(); ++r) {
        if (a.rowCells[r].size() != b.rowCells[r].size())
            return false;
        for (int c = 0; c < a.rowCells[r].size(); ++c) {
            const RichTableHtml::Cell& x = a.rowCells[r][c];
            const RichTableHtml::Cell& y = b.rowCells[r][c];
            if (x.row != y.row || x.column != y.column || x.rowSpan != y.rowSpan || x.columnSpan != y.columnSpan)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    RichTableHtml::Table table;
    RichTableHtml::ParseError error;
    if (RichTableHtml::read(QString::fromUtf8(FuzzInput::bytes(data, size)), table, &error)
        != RichTableHtml::ReadResult::Ok)
        return 0;
    FUZZ_CHECK(table.rows >= 1 && table.columns >= 1 && qint64(table.rows) * table.columns <= RichTableHtml::kMaxCells);
    for (const QVector<RichTableHtml::Cell>& cells : qAsConst(table.rowCells))
        for (const RichTableHtml::Cell& cell : cells)
            FUZZ_CHECK(insideGrid(cell, table));

    RichTableHtml::Table again;
    FUZZ_CHECK(RichTableHtml::read(QString::fromUtf8(RichTableHtml::write(table)), again, &error)
               == RichTableHtml::ReadResult::Ok);
    FUZZ_CHECK(sameGrid(table, again));
    return 0;
}
