/*
 * Frames a MilestoneTableWdt under a "Milestone Event" title, with an edit/save toggle button
 * above the table and an add-row button below it. onEditMilestone flips m_editing, relabels the
 * toggle, sets the table's editability and the add row's visibility, and emits saveMilestone
 * whenever edit mode is left. setEditable and setResave both work through that toggle.
 */
#include "MilestoneTableFrm.h"

#include "KXFrame.h"
#include "MilestoneTableWdt.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MilestoneTableFrm::MilestoneTableFrm(QWidget* parent)
    : QFrame(parent)
    , m_titleLabel(new VQLabel(QStringLiteral("MilestoneTableFrm_Lbl"), this))
    , m_editButton(new VQButton(QStringLiteral("VQButton"), this))
    , m_table(new MilestoneTableWdt(this))
    , m_topRow(new QHBoxLayout)
    , m_mainLayout(new QVBoxLayout(this))
    , m_columnLayout(new QVBoxLayout)
    , m_addRow(nullptr)
    , m_addFrame(new KXFrame(QStringLiteral("MilestoneTableFrm_addFrm"), this))
    , m_addButton(new VQButton(QStringLiteral("MilestoneTableFrm_addBtn"), m_addFrame))
{
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);

    m_titleLabel->setText(tr("Milestone Event"));
    m_editButton->setMinimumSize(99, 33);
    m_topRow->setContentsMargins(0, 0, 15, 0);
    m_topRow->addWidget(m_titleLabel);
    m_topRow->addStretch();
    m_topRow->addWidget(m_editButton);
    connect(m_editButton, &QPushButton::clicked, this, &MilestoneTableFrm::onEditMilestone);

    m_addRow = new QHBoxLayout(m_addFrame);
    m_addRow->setContentsMargins(25, 0, 0, 15);
    m_addButton->setText(tr("+ Add Milestone"));
    m_addRow->addWidget(m_addButton);
    m_addRow->addStretch();
    // The add button calls the table's onAddRow directly.
    connect(m_addButton, &QPushButton::clicked, m_table, &MilestoneTableWdt::onAddRow);

    m_columnLayout->setSpacing(0);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->addWidget(m_table);
    m_columnLayout->addWidget(m_addFrame);

    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(15);
    m_mainLayout->addLayout(m_topRow);
    m_mainLayout->addLayout(m_columnLayout);

    // Starts in edit mode and switches once: view mode.
    onEditMilestone();
}

MilestoneTableWdt* MilestoneTableFrm::milestoneTable() const
{
    return m_table;
}

void MilestoneTableFrm::setEditable(bool allowed)
{
    m_editButton->setVisible(allowed);
    // Forcing m_editing to true and toggling always lands in view mode and emits saveMilestone. In
    // either case the table then ends up read-only with the add row hidden, so setEditable(true)
    // only shows the toggle button.
    if (allowed) {
        m_editing = true;
        onEditMilestone();
    }
    m_table->setEditable(false);
    m_addFrame->hide();
}

#ifndef OQTUTILS_BUILD
bool MilestoneTableFrm::isEditable() const
{
    return m_editing;
}
#endif

// This toggles the mode, then labels the button "Resave" whichever mode results.
void MilestoneTableFrm::setResave()
{
    onEditMilestone();
    m_editButton->setText(tr("Resave"));
}

void MilestoneTableFrm::onEditMilestone()
{
    m_editing = !m_editing;
    m_editButton->setText(m_editing ? tr("Save") : tr("Edit Milestone"));
    m_table->setEditable(m_editing);
    m_addFrame->setVisible(m_editing);
    // saveMilestone fires on every exit from edit mode, including the ones setEditable(true) and
    // setResave cause.
    if (!m_editing)
        emit saveMilestone();
}
