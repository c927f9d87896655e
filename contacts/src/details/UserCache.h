#pragma once

#include "IUserStateActivity.h"

#include <memory>
#include <set>

// The memory layer: the uins known to the address book and the signed-in
// user's record once it has been read.
class UserCache : public IUserStateActivity
{
public:
    explicit UserCache(std::set<QString> keys);

    bool addUser(const SimpleUserInfo& user) override;
    bool removeUser(const QString& uin) override;
    bool saveCard(IBusinessCard* card) override;

    bool contains(const QString& uin) const;
    const SimpleUserInfo* currentUser() const { return m_current.get(); }
    // Takes the record over (null keeps the layer without one).
    void setCurrentUser(SimpleUserInfo* user);

private:
    std::shared_ptr<SimpleUserInfo> m_current;
    std::set<QString> m_keys;
};
