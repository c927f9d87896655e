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

    bool addUser(const SimpleUserInfo& user) override;   // CmdAddContact
    bool removeUser(const QString& uin) override;        // CmdRemoveContact
    bool saveCard(IBusinessCard* card) override;         // CmdSaveCard

    // A user's card by phone number (CmdUserData, flag 1); null on failure.
    IBusinessCard* getBusinessCard(const QString& phone);
    // A friend's card (CmdFriendCard); null on failure.
    IBusinessCard* getFriendCard(const QString& uin);
    // The friend list (CmdUserData, flag 2) as records in reply order.
    bool getFriends(UserGroup& friends);

private:
    template <class Pick>
    IBusinessCard* requestCard(const pb_hxr_req_helper& request, Pick pick);

    QString m_userId;
    std::unique_ptr<HXRClient> m_client;
};
