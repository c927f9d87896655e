// Replies of the backend as the address book takes users from them (the
// reply as the client parses it): a friend record per entry of the friend
// list, and a card from the user's own profile and from a friend's. A friend
// picked into a request (a member to add, say) is the user the entry names,
// with the entry's texts; a card's uin is the profile's number in decimal.
#include "BackendCommands.h"
#include "FuzzInput.h"
#include "FuzzReply.h"
#include "details/ContactRecordImpls.h"
#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <memory>

namespace {

// The text as the records hold it: the UTF-8 the toolkit reads from the bytes.
std::string asRecordText(const std::string& bytes)
{
    return QString::fromStdString(bytes).toStdString();
}

void checkCard(const pb_user_t_info& profile)
{
    std::unique_ptr<IBusinessCard, IBaseReleaser> card(createBusinessCard());
    card->fromPb(profile);
    FUZZ_CHECK(card->uin() == QString::number(profile.f_uin()));
    FUZZ_CHECK(card->name().toStdString() == asRecordText(profile.f_name()));
    FUZZ_CHECK(card->phone().toStdString() == asRecordText(profile.f_phone()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    NetResponse reply;
    if (!FuzzReply::parse(data, size, CmdUserData, reply))
        return 0;

    for (const pb_user_t_friend& entry : reply->f_friend_list().f_friends()) {
        std::unique_ptr<SimpleUserInfo, IBaseReleaser> user(simpleUserFromFriend(entry));
        pb_req_t_user picked;
        user->toPb(picked);
        FUZZ_CHECK(picked.f_uin() == entry.f_uin());
        FUZZ_CHECK(picked.f_name() == asRecordText(entry.f_name()));
        FUZZ_CHECK(picked.f_phone() == asRecordText(entry.f_phone()));
    }
    checkCard(reply->f_info());
    checkCard(reply->f_friend_info());
    return 0;
}
