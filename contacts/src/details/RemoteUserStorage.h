#pragma once

#include "IUserStateActivity.h"

#include <memory>

class HXRClient;
class pb_hxr_req_helper;
class IBusinessCard;
struct UserGroup;

// The backend layer: the address book's own client on the shared transport.
// Every request waits at most five seconds and is not repeated.
class RemoteUserStorage : public IUserStateActivity
{
public:
    RemoteUserStorage();
    ~RemoteUserStorage();

    // A new client (with the stored program state) opened for the user;
    // false when it cannot be opened.
    bool initialize(const QString& userId);

    bool addUser(const SimpleUserInfo& user) override;   // command 336
    bool removeUser(const QString& uin) override;        // command 337
    bool saveCard(IBusinessCard* card) override;         // command 258

    // A user's card by phone number (command 257, flag 1); null on failure.
    IBusinessCard* getBusinessCard(const QString& phone);
    // A friend's card (command 261); null on failure.
    IBusinessCard* getFriendCard(const QString& uin);
    // The friend list (command 257, flag 2) as records in reply order.
    bool getFriends(UserGroup& friends);

private:
    template <class Pick>
    IBusinessCard* requestCard(const pb_hxr_req_helper& request, Pick pick);

    QString m_userId;
    std::unique_ptr<HXRClient> m_client;
};
