#pragma once

#include "KXUIUtilityGlobal.h"

#include <QDialog>
#include <QPointer>

#include <memory>

// A grey shade laid over an ancestor window while a dialog runs on top of it.
class KXUI_EXPORT OShadowWdt : public QDialog
{
    Q_OBJECT
public:
    // The shade covers the nearest ancestor of `parent` (or `parent` itself)
    // whose class name is `hostClassName`; `parent` when none matches.
    OShadowWdt(const QString& hostClassName, QWidget* parent);
    ~OShadowWdt() override;

    // Shows the shade, runs the dialog on it 100 ms later and returns 1 when
    // the dialog was accepted, 0 when it was rejected or deleted meanwhile (0
    // at once for null).
    int execDlg(QDialog* dialog);

protected:
    QWidget* findParentWdt(const QString& className, QWidget* widget);
    void timerEvent(QTimerEvent* event) override;

private:
    struct Form;

    std::unique_ptr<Form> m_form;
    QWidget* m_host = nullptr;
    QPointer<QDialog> m_dialog;
    int m_timerId = -1;
};
