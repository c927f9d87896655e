/*
 * Backend layer of the user chain. Each method builds a pb_hxr_req_helper request and runs it on
 * the HXRClient that initialize creates and opens for the user. Add, remove and save report only
 * whether execute succeeded. The lookups use send and turn the reply into a new card or into
 * friend records. Every method returns false or null while m_client is unset, which is the case
 * until initialize has run.
 */
#include "details/RemoteUserStorage.h"

#include "details/ContactLog.h"
#include "details/ContactRecordImpls.h"
#include "details/ContactState.h"

#include "BackendCommands.h"
#include "HXRClient.h"
#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <utility>

namespace {

// Values of the "flag" argument of CmdUserData.
const int kFlagUserByPhone = 1;
const char* const kFlagFriendList = "2";

const int kTimeoutMs = 5000;

} // namespace

RemoteUserStorage::RemoteUserStorage() = default;
RemoteUserStorage::~RemoteUserStorage() = default;

bool RemoteUserStorage::initialize(const QString& userId)
{
    // Each call replaces the client, and reset destroys the previous one. The program state comes
    // from the last storeProgramState.
    m_client.reset(new HXRClient(storedProgramState()));
    if (!m_client->open(userId, nullptr))
        return false;
    // The user id changes only after a successful open, so a failed re-initialize keeps the
    // earlier id.
    m_userId = userId;
    return true;
}

bool RemoteUserStorage::addUser(const SimpleUserInfo& user)
{
    if (!m_client)
        return false;
    pb_hxr_req_helper request(CmdAddContact);
    // The argument order is the signed-in user id first, then the contact's uin.
    request.addArgs_s(m_userId);
    request.addArgs_s(user.uin());
    return m_client->execute(request, kTimeoutMs);
}

bool RemoteUserStorage::removeUser(const QString& uin)
{
    if (!m_client)
        return false;
    pb_hxr_req_helper request(CmdRemoveContact);
    request.addArgs_s(m_userId);
    request.addArgs_s(uin);
    return m_client->execute(request, kTimeoutMs);
}

bool RemoteUserStorage::saveCard(IBusinessCard* card)
{
    if (!m_client || !card)
        return false;
    pb_hxr_req_helper request(CmdSaveCard);
    // Keyword, value pairs in the order the server reads them.
    const std::pair<const char*, QString> fields[] = {
        {"fProvince", card->province()},       {"fCity", card->city()},
        {"fName", card->name()},               {"fCompanyType", card->companyType()},
        {"fCompany", card->company()},         {"fJobType", card->jobType()},
    };
    // Each field adds two strings to f_s_args, keyword then value, so the six fields give twelve
    // entries.
    for (const auto& field : fields) {
        // These go straight into the message's f_s_args list rather than through addArgs_s.
        request->add_f_s_args(field.first);
        request->add_f_s_args(field.second.toStdString());
    }
    return m_client->execute(request, kTimeoutMs);
}

// Sends a card request; the profile that pick selects from the reply becomes
// a new card. Null, with a debug line, when the request fails.
template <class Pick>
IBusinessCard* RemoteUserStorage::requestCard(const pb_hxr_req_helper& request, Pick pick)
{
    NetResponse response;
    if (!m_client || !m_client->send(request, response, kTimeoutMs)) {
        qCDebug(lcContacts, "failed to getBusinessCard ");
        return nullptr;
    }
    // A card is created only after send succeeded, and the new card goes to the caller.
    IBusinessCard* card = createBusinessCard();
    // pick decides which profile of the reply fills the card, and fromPb copies its fields into
    // the card.
    card->fromPb(pick(*response.get()));
    return card;
}

IBusinessCard* RemoteUserStorage::getBusinessCard(const QString& phone)
{
    pb_hxr_req_helper request(CmdUserData);
    request.addArgs_s(QStringLiteral("flag"));
    request.addArgs_s(kFlagUserByPhone);
    request.addArgs_s(QStringLiteral("fPhone"));
    request.addArgs_s(phone);
    // The phone lookup takes f_info from the reply, while getFriendCard takes f_friend_info.
    return requestCard(request, [](const pb_clt_t_user& reply) -> const pb_user_t_info& { return reply.f_info(); });
}

IBusinessCard* RemoteUserStorage::getFriendCard(const QString& uin)
{
    pb_hxr_req_helper request(CmdFriendCard);
    request.addArgs_s(QStringLiteral("uin"));
    request.addArgs_s(uin);
    return requestCard(request,
                       [](const pb_clt_t_user& reply) -> const pb_user_t_info& { return reply.f_friend_info(); });
}

bool RemoteUserStorage::getFriends(UserGroup& friends)
{
    pb_hxr_req_helper request(CmdUserData);
    request.addArgs_s(QStringLiteral("flag"));
    // Only the flag pair is sent, with no phone argument.
    request.addArgs_s(QString::fromLatin1(kFlagFriendList));
    NetResponse response;
    if (!m_client || !m_client->send(request, response, kTimeoutMs))
        return false;
    const auto& entries = response->f_friend_list().f_friends();
    // Records are appended after any users already in the group. For example, with 3 existing
    // users and 5 reply entries, capacity is reserved for 8.
    friends.users.reserve(friends.users.size() + static_cast<size_t>(entries.size()));
    // Each entry becomes a new record produced by simpleUserFromFriend, in reply order.
    for (const pb_user_t_friend& entry : entries)
        friends.users.push_back(simpleUserFromFriend(entry));
    return true;
}
