#pragma once

#include <QFrame>
#include <QString>

#include "IProjectInfo.h"

// The page of one opened project, below the main window's title bar. The
// project page of the program derives from it and registers its factory with
// ShellPages; the main window knows the page only through this interface.
class PrjMainFrame : public QFrame
{
    Q_OBJECT
public:
    explicit PrjMainFrame(QWidget* parent) : QFrame(parent) {}

    // Loads the project and its members and fills the page. False, after the
    // page has told the user why, when the project cannot be loaded or the
    // user is no longer a member.
    virtual bool enterProject(const QString& prjId) = 0;
    // Saves the page's per-user configuration (the transfer list).
    virtual void saveConfig() = 0;
    // Switches the page to its overview tab.
    virtual void showPrjOverview() = 0;

signals:
    void backToHome();
    void exitedProject(QString prjId);
    void prjInfoChanged(IProjectInfo* project);
};
