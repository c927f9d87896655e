#pragma once

#include "KXUIUtilityGlobal.h"
#include "SMilestone.h"

#include <QList>
#include <QTableWidget>

class MilestoneDelegate;
class TableRemoveWdt;

// A project's milestones in three borderless columns: date, event and a remove
// button. In edit mode rows are added with today's date and a grey placeholder
// event, dates are picked in a calendar and rows removed; leaving edit mode
// drops rows that never got an event.
class KXUI_EXPORT MilestoneTableWdt : public QTableWidget
{
    Q_OBJECT
public:
    explicit MilestoneTableWdt(QWidget* parent = nullptr);

    // Replaces the rows, sorted by date.
    void setMilestoneList(const QList<SMilestone>& milestones);
    // The rows with a date and a real event, in row order.
    QList<SMilestone> getMilestoneList() const;
    void setEditable(bool editable);
    bool isEditable() const;

public slots:
    // Appends a placeholder row when editable.
    void onAddRow();

protected slots:
    void onMileStoneAppendRow(const int& count);
    void onMilestoneActivated(int row, int column);
    void onRemoveMilestoneRow();
    void onCellPressed(int row, int column);
    void onMovePos(QPoint pos);

protected:
    TableRemoveWdt* CreateDeleteButton();
    // Colours the row under the pointer; -1 clears every row.
    void hoverRow(int row);
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_nextRowId = 0;
    bool m_editable = false;
    bool m_firstSwitchPending = true;
    MilestoneDelegate* m_delegate;
};
