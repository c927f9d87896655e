#pragma once

#include "IUserStateActivity.h"

#include <QList>

#include <memory>
#include <set>

namespace ostrel {
class ORMSession;
}

// The database layer: the user records in "tb_users" of the user's database.
// Callers hold contactDataLock() around every call.
class UserDBStorage : public IUserStateActivity
{
public:
    explicit UserDBStorage(std::shared_ptr<ostrel::ORMSession> session);

    // Plain insert of the record's row.
    bool addUser(const SimpleUserInfo& user) override;
    // Only checks that the row exists; the row is kept.
    bool removeUser(const QString& uin) override;
    // Whole-row insert-or-replace of the card.
    bool saveCard(IBusinessCard* card) override;

    // The uins of every stored user (empty when the table cannot be read).
    std::set<QString> storedUins() const;
    // The stored record of the uin (the caller releases it), or null.
    SimpleUserInfo* getUserInfo(const QString& uin) const;
    // Whole-row replace of the record; the result is not reported.
    void modifyUser(const SimpleUserInfo& user);
    // Appends the stored users of the named group (the caller releases them).
    bool enumSimpleUsers(const QString& groupName, QList<SimpleUserInfo*>& users) const;

private:
    std::shared_ptr<ostrel::ORMSession> m_session;
};
