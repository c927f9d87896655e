/*
 * Backs the static address-book facade with one process-wide core that holds the database session
 * and the user and group storages. initialize() fills the core under the shared recursive lock.
 * Every other operation copies the storage it needs out of the core under that lock and then calls
 * it. Without a published storage it answers null, false or 1. unInitilize() only closes the
 * connection, so the storages stay reachable afterwards.
 */
#include "ContactBook.h"

#include "details/ContactState.h"
#include "details/GroupStorage.h"
#include "details/UserStorage.h"

#include "ORMSession.h"

#include <memory>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The one process-wide object behind the facade.
struct ContactBookCore
{
    std::shared_ptr<UserStorage> users;
    std::shared_ptr<GroupStorage> groups;
    std::shared_ptr<ostrel::ORMSession> session;

    // Resets in the same order the members' own destruction would take; the session object itself
    // lives on while any storage that shares it still holds it.
    ~ContactBookCore()
    {
        session.reset();
        groups.reset();
        users.reset();
    }
};

ContactBookCore& core()
{
    // A function-local static: built on first use with thread-safe initialisation, destroyed at
    // program exit.
    static ContactBookCore instance;
    return instance;
}

// The storages are handed out as shared copies: an operation keeps its storage
// alive even when another thread initialises the address book meanwhile.
std::shared_ptr<UserStorage> userStorage()
{
    Lock lock(contactDataLock());
    return core().users;
}

std::shared_ptr<GroupStorage> groupStorage()
{
    Lock lock(contactDataLock());
    return core().groups;
}

// Closes the connection unless dismissed.
class CloseOnFailure
{
public:
    explicit CloseOnFailure(ostrel::ORMSession& session) : m_session(&session) {}
    ~CloseOnFailure()
    {
        if (m_session)
            m_session->Close();
    }
    void dismiss() { m_session = nullptr; }

private:
    ostrel::ORMSession* m_session;
};

} // namespace

bool ContactBook::initialize(const QString& userId, ProgramState state)
{
    // The lock must be recursive: GroupStorage::initialize(), called below, takes the same lock
    // again while this one is held.
    Lock lock(contactDataLock());
    ContactBookCore& book = core();
    storeProgramState(state);

    auto session = std::make_shared<ostrel::ORMSession>();
    // The session is published before it is opened, so after a failed Open the core holds this
    // unopened session while storages from an earlier initialize() stay in place.
    book.session = session;
    if (session->Open(userId) != 0)
        return false;
    // From here on every early return closes the connection; only the dismiss() below keeps it
    // open.
    CloseOnFailure guard(*session);

    // Made ready before it is published, so the other thread never meets a
    // half-initialised storage.
    auto users = std::make_shared<UserStorage>(session);
    const bool usersReady = users->initialize(userId);
    // Published whether or not it became ready; when it did not, the return below closes its
    // session through the guard.
    book.users = users;
    if (!usersReady)
        return false;

    auto groups = std::make_shared<GroupStorage>(session);
    // The group storage does not decide the result: its initialize() returns nothing, and after a
    // failed name query its set is simply empty.
    groups->initialize(userId);
    book.groups = groups;

    guard.dismiss();
    return true;
}

void ContactBook::unInitilize()
{
    // Closes only; a later initialize() makes a fresh session and replaces both storages.
    Lock lock(contactDataLock());
    if (core().session)
        core().session->Close();
}

Iterator<UserGroup>* ContactBook::enumSimpleUsers()
{
    auto users = userStorage();
    return users ? users->enumSimpleUsers() : nullptr;
}

bool ContactBook::enumSimpleUsers(const QString& groupName, QList<SimpleUserInfo*>& list)
{
    auto users = userStorage();
    return users && users->enumSimpleUsers(groupName, list);
}

const SimpleUserInfo* ContactBook::currentUserInfo()
{
    auto users = userStorage();
    return users ? users->currentUserInfo() : nullptr;
}

int ContactBook::defaultGroupId()
{
    // Always 0; no storage is consulted.
    return 0;
}

IBusinessCard* ContactBook::getBusinessCard(const QString& uin, const QString& phone)
{
    auto users = userStorage();
    return users ? users->getBusinessCard(uin, phone) : nullptr;
}

IBusinessCard* ContactBook::getFriendCard(const QString& uin)
{
    auto users = userStorage();
    return users ? users->getFriendCard(uin) : nullptr;
}

bool ContactBook::save(IBusinessCard* card)
{
    auto users = userStorage();
    return users && users->save(card);
}

int ContactBook::addUser(const SimpleUserInfo& user)
{
    auto users = userStorage();
    // Without a storage this answers 1, the same code as a refusal.
    return users ? users->addUser(user) : 1;
}

bool ContactBook::delUser(const QString& uin)
{
    auto users = userStorage();
    return users && users->delUser(uin);
}

void ContactBook::modifyUser(const SimpleUserInfo& user)
{
    if (auto users = userStorage())
        users->modifyUser(user);
}

bool ContactBook::userExist(const QString& uin)
{
    auto users = userStorage();
    return users && users->userExist(uin);
}

Iterator<IUserGroup*>* ContactBook::enumGroups()
{
    auto groups = groupStorage();
    return groups ? groups->enumGroups() : nullptr;
}

int ContactBook::addGroup(const QString& name)
{
    auto groups = groupStorage();
    return groups ? groups->addGroup(name) : 1;
}

int ContactBook::modifyGroup(const QString& oldName, const QString& newName)
{
    auto groups = groupStorage();
    return groups ? groups->modifyGroup(oldName, newName) : 1;
}

bool ContactBook::delGroup(const QString& name)
{
    auto groups = groupStorage();
    return groups && groups->delGroup(name);
}

SimpleUserInfo* ContactBook::getUserInfo(const QString& uin)
{
    auto users = userStorage();
    return users ? users->getUserInfo(uin) : nullptr;
}
