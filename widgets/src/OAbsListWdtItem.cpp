/*
 * A QListWidgetItem subclass whose constructors and assignment pass straight to the base, with an
 * initItem hook that does nothing here.
 */
#include "OAbsListWdtItem.h"

OAbsListWdtItem::OAbsListWdtItem(QListWidget* view, int type)
    : QListWidgetItem(view, type)
{
}

OAbsListWdtItem::OAbsListWdtItem(const QString& text, QListWidget* view, int type)
    : QListWidgetItem(text, view, type)
{
}

OAbsListWdtItem::OAbsListWdtItem(const OAbsListWdtItem& other)
    : QListWidgetItem(other)
{
}

OAbsListWdtItem& OAbsListWdtItem::operator=(const OAbsListWdtItem& other)
{
    QListWidgetItem::operator=(other);
    return *this;
}

void OAbsListWdtItem::initItem() {}
