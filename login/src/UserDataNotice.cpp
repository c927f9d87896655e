/*
 * Turns the outcome of preparing a user's database into a logged message box; tellUserDataState
 * returns whether the data can be used, and tellUserDataUnopened always shows the generic failure
 * text.
 */
#include "details/UserDataNotice.h"

#include "details/LoginLog.h"
#include "details/LoginText.h"

#include "VQMessageBox.h"

#include <QFileInfo>

namespace {

using ostrel::UserDatabaseState;

QString noticeOf(const UserDatabaseState& state)
{
    switch (state.outcome) {
    case UserDatabaseState::Ready:
        // The empty notice makes tellUserDataState show and log nothing.
        return QString();
    case UserDatabaseState::Renewed:
        // Only the file name of the set-aside copy is shown, not its folder.
        return localText("本机保存的数据已损坏，已另存为“%1”。登录后将从服务器重新获取数据。")
            .arg(QFileInfo(state.setAside).fileName());
    case UserDatabaseState::ReadOnly:
        return localText("本机的数据文件是只读的，新的数据将无法保存到本机。");
    case UserDatabaseState::NoSpace:
        return localText("磁盘空间不足，无法打开本机保存的数据。请清理磁盘后重新登录。");
    case UserDatabaseState::NoPermission:
        return localText("没有写入程序文件夹的权限，无法打开本机保存的数据。请检查程序文件夹的权限后重新登录。");
    case UserDatabaseState::Failed:
        // Failed, and any value not listed, reach the generic text below.
        break;
    }
    return localText("无法打开本机保存的数据，请稍后重新登录。");
}

void tell(const QString& notice, QWidget* parent)
{
    VQMessageBox box(notice, localText("确定"), parent);
    box.exec();
}

} // namespace

bool tellUserDataState(const UserDatabaseState& state, const QString& userId, QWidget* parent)
{
    const QString notice = noticeOf(state);
    if (!notice.isEmpty()) {
        qCDebug(lcLogin).noquote() << "local data of" << userId << ":" << state.outcome << state.detail;
        tell(notice, parent);
    }
    return state.usable();
}

void tellUserDataUnopened(QWidget* parent)
{
    UserDatabaseState failed;
    failed.outcome = UserDatabaseState::Failed;
    tell(noticeOf(failed), parent);
}
