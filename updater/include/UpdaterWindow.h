#pragma once

#include <QString>

class DVNUpdate;
class VQStaticDialog;

// The updater's window: a dialog whose bottom half is the update page, opened
// in the state the mode asks for. Mode 1 opens the update page, mode 2 also
// starts its action at once; anything else opens the version check.
class UpdaterWindow
{
public:
    explicit UpdaterWindow(int mode);
    ~UpdaterWindow();

    UpdaterWindow(const UpdaterWindow&) = delete;
    UpdaterWindow& operator=(const UpdaterWindow&) = delete;

    // The mode given on the command line (a decimal number); 0 without one.
    static int modeFromArguments(const QStringList& arguments);

    // Runs the dialog; its result is the program's exit code.
    int exec();

    // A request from outside to close the window (the main program quits):
    // taken like a click on the window's close button, so refused while busy.
    void closeRequested();

    VQStaticDialog* dialog() const { return m_dialog; }
    DVNUpdate* page() const { return m_page; }

private:
    VQStaticDialog* m_dialog;
    DVNUpdate* m_page;
};
