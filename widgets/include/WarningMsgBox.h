#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

class PictureLabel;
class QEventLoop;
class VQDialogBase;
class VQLabel;

// A translucent banner with an icon and a text shown for a chosen time under
// the title bar of the dialog it belongs to. The static prompts block (in a
// local event loop) until the time is up or the host dialog is closed; a
// negative time counts as 0.
class KXUI_EXPORT WarningMsgBox : public QFrame
{
    Q_OBJECT
public:
    // Error icon.
    static void prompt(const QString& text, QWidget* parent, int milliseconds);
    // Success icon.
    static void promptRight(const QString& text, QWidget* parent, int milliseconds);
    // Information icon.
    static void promptInfo(const QString& text, QWidget* parent, int milliseconds);

    explicit WarningMsgBox(QWidget* parent);
    ~WarningMsgBox() override;

public slots:
    void hideWdt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
#ifndef OQTUTILS_BUILD
    void paintEvent(QPaintEvent* event) override;
#endif

private:
    static void promptWith(const QString& text, QWidget* parent, int milliseconds, const QString& icon);

    void init();
    void showWdt(const QString& text, const QString& iconPath, int milliseconds);
    VQDialogBase* changToVQDialogBase(QWidget* widget) const;
    void placeUnderTitleBar();

    VQLabel* m_textLabel = nullptr;
    PictureLabel* m_pictureLabel = nullptr;
    VQDialogBase* m_host = nullptr;
    // The loop of the running prompt; it lives on the prompt's stack so that a
    // banner destroyed with its parent can still end the prompt safely.
    QEventLoop* m_loop = nullptr;
};
