/*
 * Puts the program's icon in the system tray with a quit menu, and brings the main window back on
 * a click.
 */
#include "Close/KXTray.h"

#include "CloseActivity.h"
#include "AppLog.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

KXTray::KXTray(QWidget* parent)
    : QSystemTrayIcon(parent)
{
    setIcon(QIcon(QStringLiteral(":/png/Resources/images/home/title/icon.png")));
    setToolTip(QStringLiteral("Kexon"));
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray the icon stays invisible, and a close minimises the
        // window rather than hiding it (CloseActivity::putAway).
        static bool logged = false;
        if (!logged) {
            logged = true;
            qCDebug(lcApp) << "no system tray on this desktop";
        }
    }
    // Shown even without a tray; the check above only logs, once per process.
    show();
    connect(this, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(trayiconActivated(QSystemTrayIcon::ActivationReason)));

    m_quit = new QAction(QStringLiteral("退出"), this);
    connect(m_quit, &QAction::triggered, &CloseActivity::instance(), &CloseActivity::quit);

    // The menu takes the window as parent because the tray icon does not own its context menu; it
    // is deleted with the window.
    auto* menu = new QMenu(parent);
    menu->addAction(m_quit);
    setContextMenu(menu);
}

void KXTray::trayiconActivated(QSystemTrayIcon::ActivationReason reason)
{
    auto* window = qobject_cast<QWidget*>(parent());
    if (!window || (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger))
        return;
    // A minimised window comes back maximised; any other window is shown and raised over the rest.
    if (window->isMinimized()) {
        window->showMaximized();
    } else {
        window->show();
        window->raise();
    }
}
