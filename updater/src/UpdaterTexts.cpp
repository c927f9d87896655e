/*
 * The user-visible texts of the updater pages, kept in one place so that the window and every
 * state use the same wording. newestVersion, downloading and downloadFailed are followed in use by
 * a version, a percentage or an error code, and end with a space or colon for it.
 */
#include "UpdaterTexts.h"

namespace UpdaterTexts {

QString windowTitle() { return QStringLiteral("Kexon版本更新"); }
QString currentVersion() { return QStringLiteral("当前版本号"); }
QString newestVersion() { return QStringLiteral("最新版本号 "); }
QString checkForUpdate() { return QStringLiteral("检查更新"); }
QString updateNow() { return QStringLiteral("立即更新"); }
QString installNow() { return QStringLiteral("立即安装"); }
QString downloading() { return QStringLiteral("更新安装包中... "); }
QString downloadFailed() { return QStringLiteral("更新安装包失败，错误码："); }
QString checkFailed() { return QStringLiteral("检查版本号失败，有可能是网络问题。"); }
QString alreadyNewest() { return QStringLiteral("当前版本已经是最新版本。"); }
QString installing() { return QStringLiteral("正在安装中"); }
QString installFailed() { return QStringLiteral("安装失败"); }
QString installDone() { return QStringLiteral("安装完成"); }

} // namespace UpdaterTexts
