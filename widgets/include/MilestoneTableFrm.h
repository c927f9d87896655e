#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

class KXFrame;
class MilestoneTableWdt;
class QHBoxLayout;
class QVBoxLayout;
class VQButton;
class VQLabel;

// The milestone table under a title and an edit button. The button switches
// between view and edit mode; every return to view mode emits saveMilestone,
// after which the owner reads the rows back from the table and stores them.
class KXUI_EXPORT MilestoneTableFrm : public QFrame
{
    Q_OBJECT
public:
    explicit MilestoneTableFrm(QWidget* parent = nullptr);

    MilestoneTableWdt* milestoneTable() const;
    // Whether the user may edit at all; the frame ends in view mode either way.
    void setEditable(bool allowed);
#ifndef OQTUTILS_BUILD
    bool isEditable() const;
#endif
    // Switches the mode, then the button reads "Resave".
    void setResave();

signals:
    void saveMilestone();

public slots:
    void onEditMilestone();

private:
    VQLabel* m_titleLabel;
    VQButton* m_editButton;
    MilestoneTableWdt* m_table;
    QHBoxLayout* m_topRow;
    QVBoxLayout* m_mainLayout;
    QVBoxLayout* m_columnLayout;
    QHBoxLayout* m_addRow;
    KXFrame* m_addFrame;
    VQButton* m_addButton;
    bool m_editing = true;
};
