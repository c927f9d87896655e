#pragma once

#include "CloudDocViewGlobal.h"

#include <QHeaderView>

class QTableWidget;

// The file table's header: a click on a section sorts the table by it, each
// click in the other direction, and the section shows the direction with an
// arrow of its own. Between clicks the table does not sort, so rows stay where
// they are while cells change.
class CLOUDDOCVIEW_TEST_EXPORT SortTableWidgetHeadView : public QHeaderView
{
    Q_OBJECT
public:
    // parent is also the table the header sorts.
    SortTableWidgetHeadView(Qt::Orientation orientation, QWidget* parent);

    bool isAscending() const { return m_ascending; }
    // The section clicked last, -1 before the first click or after a click
    // beyond the last section.
    int sortColumn() const { return m_sortColumn; }

signals:
    // Declared for a header with a check box; this header has none.
    void headCheckBoxToggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool m_ascending = false;
    int m_sortColumn = -1;
    QTableWidget* m_table;
};
