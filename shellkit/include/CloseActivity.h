#pragma once

#include <QList>
#include <QObject>

class QCloseEvent;
class QWidget;
struct CloseObserver;

// What closing the main window and quitting the program do. By default a
// close hides the window to the tray ("closePolicy" true), or minimises it on
// a desktop without a tray (see putAway); a real quit first
// asks every attached observer, and any of them may refuse. A close that the
// updater asked for before it installs (it leaves the marker file "update" in
// the program folder) is always accepted.
class CloseActivity : public QObject
{
public:
    static CloseActivity& instance();

    // The list does not own the observers; one may be attached twice.
    void attach(CloseObserver* observer);
    // Removes the first occurrence; nothing when it is not attached.
    void detach(CloseObserver* observer);

    // Called from the window's closeEvent: true when the close goes ahead.
    // Otherwise the event is ignored (and with the default policy the window
    // hidden).
    bool handleClose(QCloseEvent* event, QWidget* window);
    // The tray's quit entry: quits once every observer agrees.
    void quit();
    // True when every observer lets the program quit; stops at the first
    // refusal.
    bool askObservers();

    // Where the updater leaves its marker.
    static QString markerPath();

    // What the default policy does instead of closing the window: it hides
    // to the tray, whose icon brings it back. On a desktop without a tray
    // nothing could, so there the window is minimised instead. A hidden
    // window stays hidden.
    static void putAway(QWidget* window);

private:
    CloseActivity() = default;

    QList<CloseObserver*> m_observers;
};

// Asks a running updater to close its window and waits for it to end, for a
// bounded time. Nothing when no updater runs.
void closeUpdaterWindow();
