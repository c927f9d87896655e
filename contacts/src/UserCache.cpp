/*
 * Memory layer of the user chain. A set of uins decides the results, so a duplicate add or the
 * removal of an unknown uin refuses and stops the chain.
 */
#include "details/UserCache.h"

#include "ContactRecords.h"

UserCache::UserCache(std::set<QString> keys) : m_keys(std::move(keys)) {}

bool UserCache::addUser(const SimpleUserInfo& user)
{
    return m_keys.insert(user.uin()).second;
}

bool UserCache::removeUser(const QString& uin)
{
    return m_keys.erase(uin) > 0;
}

bool UserCache::saveCard(IBusinessCard*)
{
    // No cards are held here, so a save always passes on.
    return true;
}

bool UserCache::contains(const QString& uin) const
{
    return m_keys.count(uin) > 0;
}

void UserCache::setCurrentUser(SimpleUserInfo* user)
{
    m_current.reset(user, IBaseReleaser());
}
