#pragma once

#include <QFrame>

class QLabel;
class VQButton;

// The question before an installation closes the main program.
class StartUpdate
{
public:
    VQButton* cancelBtn = nullptr;
    VQButton* okBtn = nullptr;
    QLabel* labelIcon = nullptr;
    QLabel* textLabel = nullptr;

    void setupUi(QFrame* frame);
};

class ConfirmExitKexon : public QFrame
{
    Q_OBJECT
public:
    explicit ConfirmExitKexon(QWidget* parent);

    // Asks in a dialog of its own over parent; 1 when the user pressed "确定".
    static int ask(QWidget* parent);

    StartUpdate& form() { return m_form; }

private:
    StartUpdate m_form;
};
