#pragma once

#include "KXUIUtilityGlobal.h"
#include "OFramelessDlg.h"

#include <QPointer>

class DlgTitleBar;
class VQButton;

// The base of the system's dialogs: a white rounded panel with a painted shadow
// inside a transparent 10-pixel margin, a title bar to drag it by, Ok and Cancel
// buttons on demand. While shown it fades out the nearest dialog of this family
// among its first five ancestors, and brings it back when it goes away. Esc
// does what the title bar's close button does (a dialog that asks before it
// closes asks then too).
class KXUI_EXPORT VQDialogBase : public OFramelessDlg
{
    Q_OBJECT
public:
    explicit VQDialogBase(QWidget* parent = nullptr);
    VQDialogBase(const QString& title, QWidget* parent);
    ~VQDialogBase() override;

    void setTitleTxt(const QString& title);
    DlgTitleBar* titlebar() const;
    // The title bar's back() reaches the dialog's back(); with rejectOnBack it
    // also rejects the dialog. Every call connects again.
    void addBackButton(bool rejectOnBack);
    void setBackButtonVisible(bool visible);
    void setTitlebarVisible(bool visible);

signals:
    void back();

public slots:
    void onFinished();

protected:
    // Neither button is laid out here; the derived dialog places them.
    void createOkBtn(bool acceptOnClick);
    void createCancelBtn();
    static int shadowValue() { return 10; }

#ifndef OQTUTILS_BUILD
    void mouseMoveEvent(QMouseEvent* event) override;
#endif
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    VQButton* m_okBtn = nullptr;
    VQButton* m_cancelBtn = nullptr;

private:
    QWidget* isParentDlg() const;
    void restoreParentDlg();

    DlgTitleBar* m_titleBar;
    QPointer<QWidget> m_fadedParent;
};
