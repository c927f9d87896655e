#pragma once

#include <QSystemTrayIcon>

class QAction;

// The program's icon in the system tray while a user is signed in: a click
// brings the main window back, its menu's "退出" quits the program.
class KXTray : public QSystemTrayIcon
{
    Q_OBJECT
public:
    // parent is the main window; the menu becomes its child.
    explicit KXTray(QWidget* parent);

    QAction* quitAction() const { return m_quit; }

public slots:
    void trayiconActivated(QSystemTrayIcon::ActivationReason reason);

private:
    QAction* m_quit = nullptr;
};
