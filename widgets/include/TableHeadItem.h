#pragma once

#include "KXUIUtilityGlobal.h"

#include <QTableWidgetItem>

// A header cell: bold 12-point text, centred, enabled and nothing else.
class KXUI_EXPORT TableHeadItem : public QTableWidgetItem
{
public:
    explicit TableHeadItem(int type = Type);
    explicit TableHeadItem(const QString& text, int type = Type);
    TableHeadItem(const QIcon& icon, const QString& text, int type = Type);
    TableHeadItem(const QTableWidgetItem& other);

    // The width of the text in the item's font, in pixels.
    int textWidth() const;

private:
    void setUp();
};
