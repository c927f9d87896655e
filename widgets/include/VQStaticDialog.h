#pragma once

#include "KXUIUtilityGlobal.h"
#include "VQDialogBase.h"

#include <QPointer>

#include <functional>

class QPushButton;

// A fixed-size dialog of the family: the title bar on top and one "bottom
// half" widget under it, both placed by hand. Its accept button goes through a
// guard that may refuse.
class KXUI_EXPORT VQStaticDialog : public VQDialogBase
{
    Q_OBJECT
public:
    explicit VQStaticDialog(QWidget* parent = nullptr);
    VQStaticDialog(const QString& title, QWidget* parent);

    // `widget` is a child the caller made; the dialog takes its size plus the
    // title bar and the shadow margin, and keeps the widget under the title bar
    // for as long as it lives. Null leaves the dialog without a bottom half.
    void setBottomHalf(QWidget* widget);
    // The button accepts the dialog only when `guard` returns true; a new guard
    // replaces the old one.
    void connectAccept(const QPushButton* button, std::function<bool()> guard);

public slots:
    void onAcceptButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<bool()> m_acceptGuard;
    QPointer<QWidget> m_bottomHalf;
};
