/*
 * A table item styled as a header cell. Every constructor ends in setUp, which sets a bold
 * 12-point font, centres the text and makes the cell enabled but neither selectable nor editable.
 * textWidth measures the text in that font.
 */
#include "TableHeadItem.h"

#include <QFontMetrics>

TableHeadItem::TableHeadItem(int type)
    : QTableWidgetItem(type)
{
    setUp();
}

TableHeadItem::TableHeadItem(const QString& text, int type)
    : QTableWidgetItem(text, type)
{
    setUp();
}

TableHeadItem::TableHeadItem(const QIcon& icon, const QString& text, int type)
    : QTableWidgetItem(icon, text, type)
{
    setUp();
}

TableHeadItem::TableHeadItem(const QTableWidgetItem& other)
    : QTableWidgetItem(other)
{
    // setUp runs after the copy, so the copied font, alignment and flags are overwritten.
    setUp();
}

int TableHeadItem::textWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(text());
}

void TableHeadItem::setUp()
{
    QFont headFont(QStringLiteral("微软雅黑"), 12);
    headFont.setBold(true);
    setFont(headFont);
    setTextAlignment(Qt::AlignCenter);
    setFlags(Qt::ItemIsEnabled);
}
