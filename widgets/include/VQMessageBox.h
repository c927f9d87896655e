#pragma once

#include "KXUIUtilityGlobal.h"
#include "VQDialog.h"

class QHBoxLayout;
class QVBoxLayout;
class VQButton;
class VQLabel;

// A modal confirm box: a message and up to two buttons, cancel then confirm.
// A button whose text is empty is hidden. It opens with the focus on the
// confirm button (on cancel when confirm is hidden), its default button. Its
// run ends accepted (confirm) or rejected (cancel, Esc, or the box's own
// close).
class KXUI_EXPORT VQMessageBox : public VQDialog
{
    Q_OBJECT
public:
    VQMessageBox(const QString& message, const QString& cancelText, const QString& confirmText, QWidget* parent);
    // Only the confirm button.
    VQMessageBox(const QString& message, const QString& confirmText, QWidget* parent);
    ~VQMessageBox() override;

signals:
    // Declared for callers; the box itself ends its run instead.
    void confirm();

public slots:
    void onCancel();
    void onConfirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    VQLabel* m_messageLabel;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_buttonRow;
    VQButton* m_cancelButton;
    VQButton* m_confirmButton;
};
