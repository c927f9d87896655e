/*
 * Base of the frameless dialogs: it owns the title bar, draws the shadow around the panel and,
 * while shown, makes the nearest ancestor dialog fully transparent. Showing records that ancestor.
 * Accepting, rejecting, hiding and destruction each restore its opacity, so whichever comes first
 * brings it back and later calls find nothing left to restore. The close button and the Cancel key
 * both end in reject().
 */
#include "VQDialogBase.h"

#include "DialogShadow.h"
#include "DlgTitleBar.h"
#include "details/ShadowMargin.h"
#include "VQButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

VQDialogBase::VQDialogBase(QWidget* parent)
    : VQDialogBase(QString(), parent)
{
}

VQDialogBase::VQDialogBase(const QString& title, QWidget* parent)
    : OFramelessDlg(parent)
    , m_titleBar(new DlgTitleBar(title, this))
{
    // Closing from the title bar counts as a rejection, so it emits rejected and restores the
    // ancestor just as a Cancel button would.
    connect(m_titleBar, &DlgTitleBar::closeSignal, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, &VQDialogBase::onFinished);
    connect(this, &QDialog::rejected, this, &VQDialogBase::onFinished);
    keepDialogShadowMargin(this);
    // The margin around the painted panel stays see-through; an auto-filled
    // background would cover it.
    setAutoFillBackground(false);
}

VQDialogBase::~VQDialogBase()
{
    // A dialog deleted while shown must not leave its ancestor invisible.
    restoreParentDlg();
}

void VQDialogBase::setTitleTxt(const QString& title)
{
    m_titleBar->setTitleTxt(title);
}

DlgTitleBar* VQDialogBase::titlebar() const
{
    return m_titleBar;
}

void VQDialogBase::addBackButton(bool rejectOnBack)
{
    m_titleBar->addBackButton();
    connect(m_titleBar, &DlgTitleBar::back, this, &VQDialogBase::back);
    if (rejectOnBack)
        connect(m_titleBar, &DlgTitleBar::back, this, &QDialog::reject);
}

void VQDialogBase::setBackButtonVisible(bool visible)
{
    addBackButton(false);
    m_titleBar->setBackButtonVisible(visible);
}

void VQDialogBase::setTitlebarVisible(bool visible)
{
    m_titleBar->setVisible(visible);
}

void VQDialogBase::createOkBtn(bool acceptOnClick)
{
    m_okBtn = new VQButton(VQButton::DialogBlue, this);
    m_okBtn->setText(tr("Ok"));
    if (acceptOnClick)
        connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void VQDialogBase::createCancelBtn()
{
    m_cancelBtn = new VQButton(VQButton::DialogWhite, this);
    m_cancelBtn->setText(tr("Cancel"));
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void VQDialogBase::onFinished()
{
    restoreParentDlg();
}

QWidget* VQDialogBase::isParentDlg() const
{
    QWidget* candidate = parentWidget();
    // At most five ancestors are looked at, nearest first; a dialog further up is never faded.
    for (int looked = 0; candidate && looked < 5; ++looked, candidate = candidate->parentWidget()) {
        if (candidate->inherits("VQDialogBase"))
            return candidate;
    }
    return nullptr;
}

void VQDialogBase::restoreParentDlg()
{
    // Clearing the record makes every later call, from hiding, finishing or destruction, do
    // nothing.
    if (m_fadedParent)
        m_fadedParent->setWindowOpacity(1);
    m_fadedParent.clear();
}

#ifndef OQTUTILS_BUILD
void VQDialogBase::mouseMoveEvent(QMouseEvent* event)
{
    // Only the title bar drags the dialog; its edges lie in the shadow margin.
    if (m_titleBar->geometry().contains(event->pos()))
        OFramelessDlg::mouseMoveEvent(event);
}
#endif

void VQDialogBase::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    drawVQDialogShadow(this);
}

void VQDialogBase::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        // Emitting the title bar's close signal rejects through the same connection as the close
        // button, so both end alike.
        emit m_titleBar->closeSignal();
        return;
    }
    OFramelessDlg::keyPressEvent(event);
}

void VQDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opacity 0 takes the ancestor's window out of sight without hiding the widget, so it comes
    // back as it was once the opacity is restored.
    if (QWidget* parentDlg = isParentDlg()) {
        parentDlg->setWindowOpacity(0);
        m_fadedParent = parentDlg;
    }
}

void VQDialogBase::hideEvent(QHideEvent* event)
{
    // Hidden without accept() or reject() (hide(), close()): the ancestor
    // comes back all the same.
    QDialog::hideEvent(event);
    restoreParentDlg();
}
