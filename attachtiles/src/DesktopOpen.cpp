/*
 * Opens a file with the desktop's program unless FileOpener::runsCode flags it; on refusal or
 * failure it logs and tells the user.
 */
#include "details/DesktopOpen.h"

#include "details/TilesLog.h"

#include "FileOpener.h"
#include "InformMsgBox.h"

bool openWithDesktop(const QString& path, QWidget* parent)
{
    if (!FileOpener::runsCode(path) && FileOpener::open(path))
        return true;
    qCDebug(lcTiles) << "cannot open" << path;
    InformMsgBox::prompt(QStringLiteral("不支持的文件格式!"), parent);
    return false;
}
