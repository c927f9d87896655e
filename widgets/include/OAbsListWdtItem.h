#pragma once

#include "KXUIUtilityGlobal.h"

#include <QListWidgetItem>

// A list item with an initialisation hook for subclasses.
class KXUI_EXPORT OAbsListWdtItem : public QListWidgetItem
{
public:
    explicit OAbsListWdtItem(QListWidget* view = nullptr, int type = 0);
    OAbsListWdtItem(const QString& text, QListWidget* view = nullptr, int type = 0);
    OAbsListWdtItem(const OAbsListWdtItem& other);
    OAbsListWdtItem& operator=(const OAbsListWdtItem& other);

protected:
    // Does nothing here.
    virtual void initItem();
};
