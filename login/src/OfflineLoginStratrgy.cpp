/*
 * Signs in without the network by matching the name and password against logins saved on this
 * machine. On a match it fills the identity from the saved record.
 */
#include "details/LoginStrategy.h"

#include "details/LoginText.h"
#include "details/SavedLoginCache.h"

bool OfflineLoginStratrgy::login(const QString& name, const QString& password, LoginIdentity* identity,
                                 QString* error)
{
    UserLoginConfigInfo saved;
    // Failure writes a message through error, so both pointers must be valid.
    if (!SavedLoginCache::instance().findByPhone(name, saved)) {
        *error = localText("用户未登录到机器，不能登录!");
        return false;
    }
    // A login saved without its password (not remembered) cannot be checked here.
    if (saved.password.isEmpty() || saved.password != password) {
        *error = localText("密码错误!");
        return false;
    }
    identity->loginName = saved.phone;
    identity->userId = saved.user;
    return true;
}
