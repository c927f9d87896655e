/*
 * A frameless dialog whose contents stack in one vertical layout, title bar first, inset on every
 * side by the shadow margin; the add and remove methods place the caller's widgets, layouts,
 * spacing and stretch below it in call order.
 */
#include "VQDialog.h"

#include "DlgTitleBar.h"

#include <QVBoxLayout>

VQDialog::VQDialog(QWidget* parent)
    : VQDialog(QString(), parent)
{
}

VQDialog::VQDialog(const QString& title, QWidget* parent)
    : VQDialogBase(title, parent)
    , m_mainLayout(new QVBoxLayout(this))
{
    m_mainLayout->setSpacing(0);
    // The equal margins keep every child inside the panel, clear of the shadow margin around it.
    m_mainLayout->setContentsMargins(shadowValue(), shadowValue(), shadowValue(), shadowValue());
    m_mainLayout->addWidget(titlebar());
}

void VQDialog::addSubWidget(QWidget* widget)
{
    m_mainLayout->addWidget(widget);
}

void VQDialog::addSpacing(int size)
{
    m_mainLayout->addSpacing(size);
}

void VQDialog::addSubLayout(QLayout* layout)
{
    m_mainLayout->addLayout(layout);
}

void VQDialog::addStretch(int stretch)
{
    m_mainLayout->addStretch(stretch);
}

void VQDialog::removeSubWidget(QWidget* widget)
{
    m_mainLayout->removeWidget(widget);
}

void VQDialog::resizeToToParentDlg()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The stretch pushes the rows added so far to the top before the dialog takes its parent's
    // size; each call adds one more.
    m_mainLayout->addStretch(0);
    resize(parent->width(), parent->height());
}

void VQDialog::hideTitleBar()
{
    titlebar()->hide();
}
