// Messages crossing a shared-library boundary: this program and a second library
// (MessageRelay) both link HXRProtobuf. The program starting at all shows that the schema
// files were registered once; the tests show that both sides share one copy of the
// classes' state and that messages made, copied or taken over on one side work on the other.

#include "BackendCommands.h"
#include "MessageRelay.h"
#include "MessageTestUtil.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_report.pb.h"
#include "pb_hxr_req.pb.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::RepeatedPtrField;
using google::protobuf::util::MessageDifferencer;

namespace {

// The file name of the loaded object that holds this address.
std::string objectHolding(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return std::string();
    const std::string path = info.dli_fname;
    return path.substr(path.rfind('/') + 1);
}

pb_clt_t_user replyWithFriends()
{
    pb_clt_t_user reply;
    for (const char* name : {"张三", "Li Si", ""}) {
        pb_user_t_friend* person = reply.mutable_f_friend_list()->add_f_friends();
        person->set_f_uin(7);
        person->set_f_name(name);
    }
    reply.mutable_f_prj_files()->set_f_files_cnt(0);
    // A field the schema does not declare, as a newer backend may send.
    reply.GetReflection()->MutableUnknownFields(&reply)->AddVarint(111, 5);
    return reply;
}

// A second copy of the generated code in another library either aborts at load (the file
// registered twice) or, through symbol interposition, silently takes over some of the
// classes' statics; both show here.
TEST(SharedState, EveryDefaultInstanceLivesInTheMessageLibrary)
{
    for (const FileDescriptor* file : msgtest::schemaFiles()) {
        EXPECT_EQ(DescriptorPool::generated_pool()->FindFileByName(file->name()), file);
        for (int i = 0; i < file->message_type_count(); ++i) {
            const Message* prototype =
                MessageFactory::generated_factory()->GetPrototype(file->message_type(i));
            ASSERT_NE(prototype, nullptr);
            EXPECT_EQ(objectHolding(prototype), "libHXRProtobuf.so") << file->message_type(i)->name();
        }
    }
    EXPECT_EQ(&pb_prj_t_file::default_instance(),
              MessageFactory::generated_factory()->GetPrototype(pb_prj_t_file::descriptor()));
    EXPECT_EQ(&pb_report_t_report::default_instance(),
              MessageFactory::generated_factory()->GetPrototype(pb_report_t_report::descriptor()));
}

TEST(SharedState, BothSidesSeeTheSameClassesAndRuntime)
{
    EXPECT_EQ(objectHolding(reinterpret_cast<const void*>(&relay::copyReply)), "libMessageRelay.so");
    EXPECT_EQ(relay::fileListDefaultInstance(), &pb_prj_t_file::default_instance());
    EXPECT_EQ(relay::requestDefaultInstance(), &pb_req_t_req::default_instance());
    EXPECT_EQ(relay::replyDescriptor(), pb_clt_t_user::descriptor());
    EXPECT_EQ(relay::generatedPool(), DescriptorPool::generated_pool());
}

TEST(SharedState, AbsentSubMessagesReadTheSameDefaultOnBothSides)
{
    pb_clt_t_user empty;
    EXPECT_EQ(&empty.f_prj_files(), relay::fileListDefaultInstance());
    EXPECT_TRUE(relay::friendNames(empty).empty());
    EXPECT_FALSE(empty.has_f_friend_list());
}

TEST(AcrossTheBoundary, ACopyMadeThereIsComplete)
{
    const pb_clt_t_user reply = replyWithFriends();
    pb_clt_t_user copy = relay::copyReply(reply);
    EXPECT_EQ(copy.SerializeAsString(), reply.SerializeAsString());
    EXPECT_TRUE(MessageDifferencer::Equals(copy, reply));

    copy.mutable_f_friend_list()->mutable_f_friends(0)->set_f_name("changed");
    EXPECT_EQ(reply.f_friend_list().f_friends(0).f_name(), "张三");
}

TEST(AcrossTheBoundary, FieldsSetHereAreReadThere)
{
    EXPECT_EQ(relay::friendNames(replyWithFriends()),
              (std::vector<std::string>{"张三", "Li Si", ""}));
}

TEST(AcrossTheBoundary, ListElementsAreTakenOverWithoutCopies)
{
    pb_clt_t_user reply = replyWithFriends();
    const pb_user_t_friend* first = &reply.f_friend_list().f_friends(0);

    RepeatedPtrField<pb_user_t_friend> taken;
    EXPECT_EQ(relay::takeFriends(&reply, &taken), 3);
    ASSERT_EQ(taken.size(), 3);
    EXPECT_EQ(&taken.Get(0), first);
    EXPECT_EQ(taken.Get(1).f_name(), "Li Si");
    EXPECT_EQ(reply.f_friend_list().f_friends_size(), 0);
}

TEST(AcrossTheBoundary, MessagesMadeThereAreOwnedAndFreedHere)
{
    std::unique_ptr<pb_req_t_req> request(relay::newTaskRequest(CmdCreateTask, "task-1"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->f_cmd(), CmdCreateTask);
    EXPECT_EQ(request->f_task().f_task_id(), "task-1");

    std::unique_ptr<pb_req_t_task> task(request->release_f_task());
    EXPECT_FALSE(request->has_f_task());
    EXPECT_EQ(task->f_members(0).f_uin(), 42u);
}

TEST(AcrossTheBoundary, BytesWrittenOnOneSideParseOnTheOther)
{
    std::unique_ptr<pb_req_t_req> request(relay::newTaskRequest(CmdUpdateTask, "task-2"));
    const std::string body = relay::serialise(*request);
    EXPECT_EQ(body, request->SerializeAsString());
    pb_req_t_req parsed;
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_TRUE(MessageDifferencer::Equals(parsed, *request));

    const pb_clt_t_user reply = replyWithFriends();
    pb_clt_t_user received;
    ASSERT_TRUE(relay::parseReply(reply.SerializeAsString(), &received));
    EXPECT_EQ(received.SerializeAsString(), reply.SerializeAsString());
    EXPECT_EQ(received.GetReflection()->GetUnknownFields(received).field_count(), 1);

    EXPECT_FALSE(relay::parseReply(body.substr(0, body.size() - 1), &received));
}

} // namespace
