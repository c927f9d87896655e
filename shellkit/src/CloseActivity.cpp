/*
 * Decides whether a close or a quit of the main window goes ahead. An updater marker wins
 * outright; otherwise the closePolicy option puts the window away; only when that option is off
 * are the attached observers asked, and the updater's window is closed once they all consent.
 */
#include "CloseActivity.h"

#include "BraskSettings.h"
#include "CloseObserver.h"
#include "ProgramFolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QSystemTrayIcon>
#include <QWidget>

CloseActivity& CloseActivity::instance()
{
    static CloseActivity activity;
    return activity;
}

void CloseActivity::attach(CloseObserver* observer)
{
    m_observers.append(observer);
}

void CloseActivity::detach(CloseObserver* observer)
{
    m_observers.removeOne(observer);
}

QString CloseActivity::markerPath()
{
    return QStringLiteral("%1/update").arg(ProgramFolder::path());
}

bool CloseActivity::handleClose(QCloseEvent* event, QWidget* window)
{
    const QString marker = markerPath();
    // The marker is removed so it lets through only this one close; the next close follows the
    // policy again.
    if (QFile::exists(marker)) {
        QFile::remove(marker);
        return true;
    }

    // Read afresh on each close, and true when the option is unset.
    if (BraskSettings().optionValue(QStringLiteral("closePolicy"), true).toBool()) {
        putAway(window);
        event->ignore();
        return false;
    }

    if (askObservers()) {
        // Reached only after every observer agreed, so a refused close leaves the updater running.
        closeUpdaterWindow();
        return true;
    }
    event->ignore();
    return false;
}

void CloseActivity::putAway(QWidget* window)
{
    if (window->isHidden() || QSystemTrayIcon::isSystemTrayAvailable())
        window->hide();
    else
        window->showMinimized();
}

void CloseActivity::quit()
{
    if (!askObservers())
        return;
    closeUpdaterWindow();
    QCoreApplication::quit();
}

bool CloseActivity::askObservers()
{
    // A copy: an observer may detach itself (or another) while it is asked.
    const QList<CloseObserver*> observers = m_observers;
    for (CloseObserver* observer : observers) {
        bool mayClose = true;
        observer->notify(mayClose);
        if (!mayClose)
            return false;
    }
    return true;
}
