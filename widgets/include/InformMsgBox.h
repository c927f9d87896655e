#pragma once

#include "KXUIUtilityGlobal.h"
#include "OMessageBox.h"

// A notice with a picture and a text that closes by itself after 2000 ms.
class KXUI_EXPORT InformMsgBox : public OMessageBox
{
    Q_OBJECT
public:
    // Blocks (in a local event loop) until the notice has gone.
    static void prompt(const QString& text, QWidget* parent);

protected:
    explicit InformMsgBox(QWidget* parent);

    void showWdt(const QString& text);
    void paintEvent(QPaintEvent* event) override;

private:
    void initUi(const QString& text);

    bool m_softShadow = true;
};
