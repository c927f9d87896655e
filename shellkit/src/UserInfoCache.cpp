/*
 * Keeps the signed-in user's name for the whole process: it is looked up in the contact book on
 * first request and kept until clear().
 */
#include "UserInfoCache.h"

#include "ContactBook.h"
#include "ContactRecords.h"
#include "Session/UserSession.h"

UserInfoCache& UserInfoCache::instance()
{
    static UserInfoCache cache;
    return cache;
}

QString UserInfoCache::userName()
{
    // While the cached name is empty, each call looks it up again, including when the user is not
    // found.
    if (m_userName.isEmpty()) {
        if (SimpleUserInfo* user = ContactBook::getUserInfo(UserSession::instance().userId())) {
            m_userName = user->name();
            user->release();
        }
    }
    return m_userName;
}

void UserInfoCache::clear()
{
    m_userName.clear();
    m_second.clear();
}
