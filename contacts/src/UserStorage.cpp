/*
 * Front of every user operation. Changes run through runChain over m_layers, which starts as
 * database and backend, and initialize pushes the memory cache in front. Lookups go straight to
 * one layer. Local work happens under contactDataLock, while backend requests run without it.
 * Until initialize succeeds, userExist returns false and currentUserInfo returns null.
 */
#include "details/UserStorage.h"

#include "details/ContactLog.h"
#include "details/ContactState.h"

#include "ORMSession.h"

#include <vector>

UserStorage::UserStorage(std::shared_ptr<ostrel::ORMSession> session)
    : m_database(std::move(session)), m_layers{&m_database, &m_remote}
{
}

UserStorage::~UserStorage() = default;

bool UserStorage::initialize(const QString& userId)
{
    // The backend opens first, so a client that fails to open leaves the local layers untouched.
    if (!m_remote.initialize(userId))
        return false;

    std::lock_guard<std::recursive_mutex> lock(contactDataLock());
    // The cache starts with the uins already stored in the database.
    auto cache = std::make_unique<UserCache>(m_database.storedUins());
    // On a repeat initialize the old cache sits at the front. Popping it before pushing the new
    // one keeps the order cache, database, backend, and the old cache is destroyed only after the
    // list stops pointing at it.
    if (m_layers.size() == 3)
        m_layers.pop_front();
    m_layers.push_front(cache.get());
    m_cache = std::move(cache);
    m_userId = userId;
    return true;
}

// Applies the operation to each layer in order until one refuses. The local
// layers run under the data lock; the backend layer runs without it, so the
// wait for the server never holds up the other thread.
template <class Operation>
bool UserStorage::runChain(Operation operation)
{
    for (IUserStateActivity* layer : m_layers) {
        bool accepted;
        if (layer == &m_remote) {
            accepted = operation(layer);
        } else {
            std::lock_guard<std::recursive_mutex> lock(contactDataLock());
            accepted = operation(layer);
        }
        // For example, adding a duplicate uin is refused by the cache, so neither the database nor
        // the backend is called.
        if (!accepted)
            return false;
    }
    return true;
}

int UserStorage::addUser(const SimpleUserInfo& user)
{
    // The chain's result maps to 0 when every layer accepted and 1 when one refused.
    return runChain([&user](IUserStateActivity* layer) { return layer->addUser(user); }) ? 0 : 1;
}

bool UserStorage::delUser(const QString& uin)
{
    return runChain([&uin](IUserStateActivity* layer) { return layer->removeUser(uin); });
}

bool UserStorage::save(IBusinessCard* card)
{
    // Example: with signed-in user "100", a card of uin "200" is logged and refused before any
    // layer runs. A null card skips this check.
    if (card && (card->uin().isEmpty() || card->uin() != m_userId)) {
        qCDebug(lcContacts).nospace().noquote()
            << "card of uin \"" << card->uin() << "\" not saved: not the signed-in user " << m_userId;
        return false;
    }
    return runChain([card](IUserStateActivity* layer) { return layer->saveCard(card); });
}

void UserStorage::modifyUser(const SimpleUserInfo& user)
{
    std::lock_guard<std::recursive_mutex> lock(contactDataLock());
    // Only the database row changes; the cache and the backend are not told.
    m_database.modifyUser(user);
}

bool UserStorage::userExist(const QString& uin) const
{
    std::lock_guard<std::recursive_mutex> lock(contactDataLock());
    return m_cache && m_cache->contains(uin);
}

SimpleUserInfo* UserStorage::getUserInfo(const QString& uin) const
{
    std::lock_guard<std::recursive_mutex> lock(contactDataLock());
    return m_database.getUserInfo(uin);
}

const SimpleUserInfo* UserStorage::currentUserInfo()
{
    std::lock_guard<std::recursive_mutex> lock(contactDataLock());
    if (!m_cache)
        return nullptr;
    if (!m_cache->currentUser())
        m_cache->setCurrentUser(m_database.getUserInfo(m_userId));
    return m_cache->currentUser();
}

IBusinessCard* UserStorage::getBusinessCard(const QString&, const QString& phone)
{
    // The uin argument is ignored, and the lookup goes by phone only.
    return m_remote.getBusinessCard(phone);
}

IBusinessCard* UserStorage::getFriendCard(const QString& uin)
{
    return m_remote.getFriendCard(uin);
}

Iterator<UserGroup>* UserStorage::enumSimpleUsers()
{
    std::vector<UserGroup> groups;
    // One group is filled from the friend list. The iterator takes the vector over, so releasing
    // the iterator destroys the group.
    groups.reserve(1);
    groups.emplace_back();
    // On failure null is returned and the vector is destroyed here.
    if (!m_remote.getFriends(groups.front()))
        return nullptr;
    return new KeepValueIteratorImpl<std::vector<UserGroup>>(std::move(groups));
}

bool UserStorage::enumSimpleUsers(const QString& groupName, QList<SimpleUserInfo*>& users) const
{
    std::lock_guard<std::recursive_mutex> lock(contactDataLock());
    return m_database.enumSimpleUsers(groupName, users);
}
