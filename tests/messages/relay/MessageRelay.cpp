/*
 * Runs each relay operation inside this library on message objects the caller created. copyReply
 * and friendNames only read their argument; takeFriends and parseReply change the caller's reply
 * in place; newTaskRequest returns a heap object the caller must delete. The four accessors return
 * this side's addresses of the default instances, descriptor and pool, for the caller to compare
 * with its own.
 */
#include "MessageRelay.h"

namespace relay {

pb_clt_t_user copyReply(const pb_clt_t_user& reply)
{
    pb_clt_t_user copy(reply);
    return copy;
}

std::vector<std::string> friendNames(const pb_clt_t_user& reply)
{
    std::vector<std::string> names;
    for (const pb_user_t_friend& person : reply.f_friend_list().f_friends())
        names.push_back(person.f_name());
    return names;
}

int takeFriends(pb_clt_t_user* reply, google::protobuf::RepeatedPtrField<pb_user_t_friend>* into)
{
    google::protobuf::RepeatedPtrField<pb_user_t_friend>* friends =
        reply->mutable_f_friend_list()->mutable_f_friends();
    // The count is read before the swap, because afterwards friends holds whatever `into` held and
    // its size is that list's size.
    const int count = friends->size();
    into->Swap(friends);
    return count;
}

pb_req_t_req* newTaskRequest(int cmd, const std::string& taskId)
{
    auto* request = new pb_req_t_req;
    request->set_f_cmd(cmd);
    request->mutable_f_task()->set_f_task_id(taskId);
    request->mutable_f_task()->add_f_members()->set_f_uin(42);
    return request;
}

std::string serialise(const google::protobuf::Message& message)
{
    std::string body(message.ByteSizeLong(), '\0');
    if (!message.SerializeToArray(&body[0], static_cast<int>(body.size())))
        return std::string();
    return body;
}

bool parseReply(const std::string& body, pb_clt_t_user* reply)
{
    return reply->ParseFromString(body);
}

const void* fileListDefaultInstance()
{
    return &pb_prj_t_file::default_instance();
}

const void* requestDefaultInstance()
{
    return &pb_req_t_req::default_instance();
}

const google::protobuf::Descriptor* replyDescriptor()
{
    return pb_clt_t_user::descriptor();
}

const google::protobuf::DescriptorPool* generatedPool()
{
    return google::protobuf::DescriptorPool::generated_pool();
}

} // namespace relay
