#pragma once

#include <QString>

class IBusinessCard;
class SimpleUserInfo;

// One layer of the user storage chain (memory, database, backend). Each
// operation returns true when this layer accepted the change; the chain stops
// at the first layer that refuses.
class IUserStateActivity
{
public:
    virtual bool addUser(const SimpleUserInfo& user) = 0;
    virtual bool removeUser(const QString& uin) = 0;
    virtual bool saveCard(IBusinessCard* card) = 0;

protected:
    ~IUserStateActivity() = default;
};
