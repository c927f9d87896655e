#pragma once

#include "CloudDocViewGlobal.h"

#include <QTableWidgetItem>

// A cell of the file table. The size column sorts by the number of kilobytes
// it carries (so 900K comes before 2M); the others by their text.
class CLOUDDOCVIEW_TEST_EXPORT SortTableWidgetItem : public QTableWidgetItem
{
public:
    SortTableWidgetItem() = default;

    bool operator<(const QTableWidgetItem& other) const override;
};
