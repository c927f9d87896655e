/*
 * Keeps one process-wide list of saved logins, which load() fills from the settings and
 * findByPhone() searches by phone number.
 */
#include "details/SavedLoginCache.h"

SavedLoginCache& SavedLoginCache::instance()
{
    static SavedLoginCache cache;
    return cache;
}

void SavedLoginCache::load()
{
    m_settings.loadLoginInfo(m_logins);
}

bool SavedLoginCache::findByPhone(const QString& name, UserLoginConfigInfo& found) const
{
    for (const UserLoginConfigInfo& login : m_logins) {
        // Case is ignored, and the first matching login wins.
        if (login.phone.compare(name, Qt::CaseInsensitive) == 0) {
            found = login;
            return true;
        }
    }
    return false;
}

void SavedLoginCache::clear()
{
    m_logins.clear();
}
