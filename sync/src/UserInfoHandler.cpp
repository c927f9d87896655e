#include "details/UserInfoHandler.h"

#include "details/MergeProjectCommand.h"
#include "details/MergeUserInfoCommand.h"
#include "details/SyncLog.h"
#include "details/UpdateMyselfCommand.h"

#include "pb_hxr.pb.h"

void UserInfoHandler::handle(pb_clt_t_user* reply, const ReplyScope&, DBCommandList& out)
{
    if (!reply->has_f_friend_list())
        return;

    auto* friends = reply->mutable_f_friend_list()->mutable_f_friends();
    qCCritical(lcSync).nospace() << "add command MergeUserInfoCommand, size = " << friends->size();
    out.push_back(makeDBCommand<MergeUserInfoCommand>(friends, reply->f_info().f_uin()));

    // Without a project list the merge gets an empty one (every local project vanished).
    auto* projects = reply->mutable_f_prj_list()->mutable_f_prjs();
    qCCritical(lcSync).nospace() << "add command MergeProjectCommand, size = " << projects->size();
    out.push_back(makeDBCommand<MergeProjectCommand>(projects));

    out.push_back(makeDBCommand<UpdateMyselfCommand>(reply->f_info()));
}
