#include "details/UserInfoHandler.h"

#include "details/MergeProjectCommand.h"
#include "details/MergeUserInfoCommand.h"
#include "details/SyncLog.h"
#include "details/UpdateMyselfCommand.h"

#include "pb_hxr.pb.h"

namespace {

// Why the reply's profile cannot be stored as the signed-in user's own card;
// null when it can.
const char* notOwnCard(const pb_clt_t_user& reply, std::uint32_t ownUin)
{
    if (!reply.has_f_info())
        return "the reply holds no own profile";
    if (reply.f_info().f_uin() == 0 || reply.f_info().f_uin() != ownUin)
        return "the reply's profile is not the signed-in user's";
    return nullptr;
}

} // namespace

void UserInfoHandler::handle(pb_clt_t_user* reply, const ReplyScope& scope, DBCommandList& out)
{
    if (!reply->has_f_friend_list())
        return;

    const std::uint32_t ownUin = scope.userId.toUInt();
    auto* friends = reply->mutable_f_friend_list()->mutable_f_friends();
    qCCritical(lcSync).nospace() << "add command MergeUserInfoCommand, size = " << friends->size();
    out.push_back(makeDBCommand<MergeUserInfoCommand>(friends, ownUin));

    // Without a project list the merge gets an empty one (every local project vanished).
    auto* projects = reply->mutable_f_prj_list()->mutable_f_prjs();
    qCCritical(lcSync).nospace() << "add command MergeProjectCommand, size = " << projects->size();
    out.push_back(makeDBCommand<MergeProjectCommand>(projects, scope.userId));

    if (const char* why = notOwnCard(*reply, ownUin)) {
        qCDebug(lcSync).nospace().noquote() << "own card of user " << scope.userId << " not updated: " << why
                                            << " (uin " << reply->f_info().f_uin() << ")";
        return;
    }
    out.push_back(makeDBCommand<UpdateMyselfCommand>(reply->f_info()));
}
