#pragma once

#include "ProjectFeedGlobal.h"

#include <QString>

class QWidget;

// What the program hosting the project feed does for the feed's entries: the
// feed shows records that point at things only the host can open. The host
// installs its implementation once (ProjectFeedPage::InstallKexonInformation)
// and keeps it for the life of the process; the feed never deletes it.
class PROJECTFEED_EXPORT KexonInformation
{
public:
    // Shows the person's card; 1 when the card was obtained, else 0. name may
    // come back with the person's current name.
    virtual int showPersonalInfo(const QString& userId, QString& name, QWidget* parent) = 0;
    // Opens the task on its information (showInfo) or on its work flow.
    virtual void openTaskInfo(const QString& taskId, bool showInfo, QWidget* parent) = 0;
    // Shows the project's information page.
    virtual void showProjectInfo() = 0;
    // Shows the project's cloud files, scrolled to the file.
    virtual void locateCloudFile(const QString& fileId) = 0;

protected:
    ~KexonInformation() = default;
};
