#include "VQMessageBox.h"

#include "VQButton.h"
#include "VQLabel.h"
#include "DefaultButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

VQButton* confirmBoxButton(const QString& objectName, VQButton::ButtonType type, const QString& text,
                           QWidget* parent)
{
    auto* button = new VQButton(objectName, parent);
#ifndef OQTUTILS_BUILD
    button->resetDefaultObjectName();
    button->applyColorType(type);
    button->setMaximumWidth(180);
#else
    // The older build keeps each button's own name and leaves its look and
    // width to the style sheet.
    Q_UNUSED(type)
#endif
    button->setText(text);
    if (text.isEmpty())
        button->hide();
    return button;
}

} // namespace

VQMessageBox::VQMessageBox(const QString& message, const QString& confirmText, QWidget* parent)
    : VQMessageBox(message, QString(), confirmText, parent)
{
}

VQMessageBox::VQMessageBox(const QString& message, const QString& cancelText, const QString& confirmText,
                           QWidget* parent)
    : VQDialog(parent)
{
    setObjectName(QStringLiteral("VQMessageBox"));
    hideTitleBar();

    m_messageLabel = new VQLabel(QStringLiteral("VQMessageBox_messageLabel"), this);
    m_messageLabel->setText(message);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);

    m_layout = new QVBoxLayout;
    m_layout->setSpacing(30);
    m_layout->setContentsMargins(30, 30, 30, 50);
    m_layout->addWidget(m_messageLabel);

    m_buttonRow = new QHBoxLayout;
    m_cancelButton = confirmBoxButton(QStringLiteral("VQMessageBox_cancel"), VQButton::DialogWhite, cancelText, this);
    m_confirmButton = confirmBoxButton(QStringLiteral("VQMessageBox_confirm"), VQButton::DialogBlue, confirmText, this);
    m_buttonRow->addWidget(m_cancelButton);
    m_buttonRow->addWidget(m_confirmButton);
    connect(m_cancelButton, SIGNAL(clicked()), this, SLOT(onCancel()));
    connect(m_confirmButton, SIGNAL(clicked()), this, SLOT(onConfirm()));
    m_layout->addLayout(m_buttonRow);
    addSubLayout(m_layout);
    // As large as its message needs: the frameless dialog's own minimum size
    // would otherwise keep the layout from growing the box, and a window does
    // not grow for the lines of a wrapped text by itself. The style sheet
    // gives the message its font and width, and with them its lines.
    ensurePolished();
    // A word longer than the style's width (a file name) widens it.
    const int width = qMax(m_messageLabel->minimumWidth(), m_messageLabel->sizeHint().width());
    m_messageLabel->setMinimumSize(width, m_messageLabel->heightForWidth(width));
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

VQMessageBox::~VQMessageBox() = default;

void VQMessageBox::onCancel()
{
    reject();
}

void VQMessageBox::onConfirm()
{
    accept();
}

void VQMessageBox::showEvent(QShowEvent* event)
{
    VQDialog::showEvent(event);
    focusDefaultButton({m_confirmButton, m_cancelButton});
}
