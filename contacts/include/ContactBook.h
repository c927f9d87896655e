#pragma once

#include "ContactBookGlobal.h"
#include "ContactRecords.h"
#include "HXRClient.h"
#include "Iterator.h"

#include <QList>
#include <QString>

// The address book of the signed-in user: users, friends, business cards and
// contact groups, kept in the user's local database and fetched from the
// backend. One process-wide instance stands behind these static operations;
// they may be called from the user-interface thread and the data-store thread.
//
// Records returned are owned by the caller (release() them), except the one
// from currentUserInfo(), which the address book keeps until the next
// initialize().
class CONTACTBOOK_EXPORT ContactBook
{
public:
    // Opens the user's database and the address book's backend client; true
    // when the address book is ready.
    static bool initialize(const QString& userId, ProgramState state);
    // Closes the database connection; storages, memory and the backend client stay.
    static void unInitilize();

    // The friend list from the backend as one UserGroup, or null on failure.
    static Iterator<UserGroup>* enumSimpleUsers();
    // Appends the stored users of the group; false when the group is unknown.
    static bool enumSimpleUsers(const QString& groupName, QList<SimpleUserInfo*>& users);
    // The signed-in user's stored record, or null.
    static const SimpleUserInfo* currentUserInfo();
    static int defaultGroupId();
    // A user's card from the backend by phone number (the uin is not used).
    static IBusinessCard* getBusinessCard(const QString& uin, const QString& phone);
    // A friend's card from the backend.
    static IBusinessCard* getFriendCard(const QString& uin);
    // Stores the user's own card and sends it to the backend (the caller keeps
    // it). A card whose uin is not the signed-in user's is refused (false,
    // logged): stored, it would replace another row, and sent, it would
    // become the user's profile on the server.
    static bool save(IBusinessCard* card);
    // 0 when memory, database and backend took the user; 1 when one refused
    // (the layers before it keep the change).
    static int addUser(const SimpleUserInfo& user);
    static bool delUser(const QString& uin);
    // Whole-row replace of the user's stored record.
    static void modifyUser(const SimpleUserInfo& user);
    static bool userExist(const QString& uin);
    // Every stored group; releasing the iterator releases the groups.
    static Iterator<IUserGroup*>* enumGroups();
    // 0 added; 1 the name exists or could not be stored.
    static int addGroup(const QString& name);
    // 0 renamed; 1 refused.
    static int modifyGroup(const QString& oldName, const QString& newName);
    static bool delGroup(const QString& name);
    // The stored record of the uin, or null.
    static SimpleUserInfo* getUserInfo(const QString& uin);
};
