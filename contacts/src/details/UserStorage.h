#pragma once

#include "RemoteUserStorage.h"
#include "UserCache.h"
#include "UserDBStorage.h"

#include "ContactRecords.h"
#include "Iterator.h"

#include <QList>

#include <list>
#include <memory>

namespace ostrel {
class ORMSession;
}

// Every user operation of the address book. Changes run through the layers
// memory -> database -> backend and stop at the first that refuses (the
// earlier layers keep their change); lookups go to the one layer that answers.
class UserStorage
{
public:
    explicit UserStorage(std::shared_ptr<ostrel::ORMSession> session);
    ~UserStorage();

    UserStorage(const UserStorage&) = delete;
    UserStorage& operator=(const UserStorage&) = delete;

    bool initialize(const QString& userId);

    int addUser(const SimpleUserInfo& user);
    bool delUser(const QString& uin);
    bool save(IBusinessCard* card);
    void modifyUser(const SimpleUserInfo& user);
    bool userExist(const QString& uin) const;
    SimpleUserInfo* getUserInfo(const QString& uin) const;
    const SimpleUserInfo* currentUserInfo();
    IBusinessCard* getBusinessCard(const QString& uin, const QString& phone);
    IBusinessCard* getFriendCard(const QString& uin);
    Iterator<UserGroup>* enumSimpleUsers();
    bool enumSimpleUsers(const QString& groupName, QList<SimpleUserInfo*>& users) const;

private:
    template <class Operation>
    bool runChain(Operation operation);

    std::unique_ptr<UserCache> m_cache;
    UserDBStorage m_database;
    RemoteUserStorage m_remote;
    std::list<IUserStateActivity*> m_layers;
    QString m_userId;
};
