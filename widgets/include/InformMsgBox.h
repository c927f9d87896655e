#pragma once

#include "KXUIUtilityGlobal.h"
#include "OMessageBox.h"

// A notice with a picture and a text that closes by itself after 2000 ms.
class KXUI_EXPORT InformMsgBox : public OMessageBox
{
    Q_OBJECT
public:
    // Blocks (in a local event loop) until the notice has gone: after its
    // time, or as soon as it is closed.
    static void prompt(const QString& text, QWidget* parent);

#ifndef OQTUTILS_BUILD
protected:
    explicit InformMsgBox(QWidget* parent);

    void showWdt(const QString& text);
    void paintEvent(QPaintEvent* event) override;

private:
    void initUi(const QString& text);

    bool m_softShadow = true;
#else
    // The older build has no self-closing notice: an information box with
    // one "Ok" button, and prompt() runs it until the user closes it.
    InformMsgBox(const QString& message, QWidget* parent);
#endif
};
