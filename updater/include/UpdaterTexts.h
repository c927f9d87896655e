#pragma once

#include <QString>

// What the updater's states say, in one place.
namespace UpdaterTexts {

constexpr int promptMs = 2000;

QString windowTitle();        // "Kexon版本更新"
QString currentVersion();     // "当前版本号"
QString newestVersion();      // "最新版本号 "
QString checkForUpdate();     // "检查更新"
QString updateNow();          // "立即更新"
QString installNow();         // "立即安装"
QString downloading();        // "更新安装包中... "
QString downloadFailed();     // "更新安装包失败，错误码："
QString checkFailed();        // "检查版本号失败，有可能是网络问题。"
QString alreadyNewest();      // "当前版本已经是最新版本。"
QString installing();         // "正在安装中"
QString installFailed();      // "安装失败"
QString installDone();        // "安装完成"

} // namespace UpdaterTexts
