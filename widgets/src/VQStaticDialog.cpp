/*
 * A dialog sized around one bottom widget under the title bar: setBottomHalf fixes the size from
 * the widget's, and each resize lays out the title bar and the widget inside the shadow margin. An
 * optional guard decides whether a connected button accepts.
 */
#include "VQStaticDialog.h"

#include "DlgTitleBar.h"

#include <QPushButton>
#include <QResizeEvent>

namespace {

const QString kBottomHalfStyle = QStringLiteral(
    "QFrame[has_frame_radius=\"1\"] { border-bottom-left-radius:12px; border-bottom-right-radius:12px;}");

} // namespace

VQStaticDialog::VQStaticDialog(QWidget* parent)
    : VQStaticDialog(QString(), parent)
{
}

VQStaticDialog::VQStaticDialog(const QString& title, QWidget* parent)
    : VQDialogBase(title, parent)
{
}

void VQStaticDialog::setBottomHalf(QWidget* widget)
{
    m_bottomHalf = widget;
    if (!widget)
        return;
    // Example: a 400×300 widget, shadow 10 and title bar 40 give a fixed 420×360 dialog.
    const QSize size(widget->width() + 2 * shadowValue(),
                     widget->height() + titlebar()->height() + 2 * shadowValue());
    widget->setProperty("has_frame_radius", 1);
    // The property matches the rule, rounding the widget's bottom corners by 12 pixels.
    widget->setStyleSheet(kBottomHalfStyle);
    setFixedSize(size);
    update();
}

void VQStaticDialog::connectAccept(const QPushButton* button, std::function<bool()> guard)
{
    connect(button, &QPushButton::clicked, this, &VQStaticDialog::onAcceptButtonClicked);
    // One guard serves every connected button: each call replaces it.
    m_acceptGuard = std::move(guard);
}

void VQStaticDialog::onAcceptButtonClicked()
{
    // With no guard, or a guard that answers false, the click does nothing and the dialog stays
    // open.
    if (m_acceptGuard && m_acceptGuard())
        accept();
}

void VQStaticDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QSize size = event->size();
    const int margin = shadowValue();
    titlebar()->move(margin, margin);
    titlebar()->setFixedWidth(size.width() - 2 * margin);
    if (m_bottomHalf) {
        // With the numbers above, the widget sits at x 10 and y 49 (the title bar's last row, 10 +
        // 40 − 1), 300 high and 400 wide.
        m_bottomHalf->move(margin, titlebar()->geometry().bottom());
        m_bottomHalf->setFixedHeight(size.height() - titlebar()->height() - 2 * margin);
        m_bottomHalf->setFixedWidth(size.width() - 2 * margin);
    }
}
