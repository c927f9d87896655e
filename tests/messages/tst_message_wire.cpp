// The encoding of the backend messages as byte vectors: presence of zero and empty fields,
// unpacked repeated integers (packed input accepted), two-byte keys, fixed-width numbers,
// unrecognised fields kept and passed on, malformed input refused.

#include "MessageTestUtil.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_report.pb.h"
#include "pb_hxr_req.pb.h"

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using google::protobuf::Message;
using google::protobuf::TextFormat;
using google::protobuf::util::MessageDifferencer;
using msgtest::bytes;
using msgtest::hex;
using msgtest::newMessage;

namespace {

// A message written in text form must serialise to exactly these bytes, and the bytes must
// parse back into the same message (presence included) and serialise identically again.
struct EncodeCase {
    const char* what;
    const char* type;
    const char* text;
    const char* wire;
};

const EncodeCase kEncodeCases[] = {
    {"nothing set writes nothing", "pb_req_t_req", "", ""},
    {"a field set to 0 is written", "pb_req_t_req", "f_cmd: 0", "08 00"},
    {"fields go out in number order, whatever order they were set in", "pb_req_t_req",
     "f_s_args: 'a' f_cmd: 257", "08 81 02 1A 01 61"},
    {"repeated integers of the request are unpacked", "pb_req_t_req", "f_i_args: 1 f_i_args: 2",
     "10 01 10 02"},
    {"repeated integers of a task notice are unpacked", "pb_im_t_msg_task",
     "f_receiver_uin: 1 f_receiver_uin: 300", "38 01 38 AC 02"},
    {"an empty sub-message that was touched is present", "pb_req_t_req", "f_task {}", "3A 00"},
    {"an empty sub-message behind a two-byte key", "pb_clt_t_user", "f_prj_files {}", "9A 01 00"},
    {"empty string present; doubles take 8 bytes and floats 4", "pb_prj_t_info",
     "f_prj_name: '' f_lat: 1.0 f_float_floor_area: 12.5",
     "12 00 89 01 00 00 00 00 00 00 F0 3F ED 01 00 00 48 41"},
    {"largest uint32 in five bytes, negative int32 in ten", "pb_user_t_info",
     "f_uin: 4294967295 f_setting: -1", "08 FF FF FF FF 0F 60 FF FF FF FF FF FF FF FF FF 01"},
    {"two-byte keys of user info", "pb_user_t_info", "f_tea_key: '' f_go_on_day: 0 f_keypart1: 0",
     "82 01 00 88 01 00 A8 01 00"},
    {"one-byte key 15 and two-byte key 20 of a message item", "pb_im_t_msg_item",
     "f_msg_task {} f_msg_prj_record {}", "7A 00 A2 01 00"},
    {"report envelope with an empty base info", "pb_report_t_report", "f_msg_type: 1 f_info {}",
     "08 01 32 00"},
    {"two-byte keys of the report base info", "pb_report_t_base_info",
     "f_project_members_num: 0 f_company: ''", "80 01 00 8A 01 00"},
    {"UTF-8 text travels as its bytes", "pb_prj_t_user", "f_job_type: '施工员'",
     "22 09 E6 96 BD E5 B7 A5 E5 91 98"},
    {"bytes that are not UTF-8 travel unchanged", "pb_prj_t_user", "f_name: '\\377\\376'",
     "12 02 FF FE"},
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.type << " {" << c.text << "}";
}

class Encoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encoding, WritesAndReadsBack)
{
    const EncodeCase& c = GetParam();
    std::unique_ptr<Message> message = newMessage(c.type);
    ASSERT_TRUE(message) << c.type;
    ASSERT_TRUE(TextFormat::ParseFromString(c.text, message.get())) << c.text;

    const std::string wire = message->SerializeAsString();
    EXPECT_EQ(hex(wire), hex(bytes(c.wire)));
    EXPECT_EQ(message->ByteSizeLong(), wire.size());

    std::unique_ptr<Message> parsed = newMessage(c.type);
    ASSERT_TRUE(parsed->ParseFromString(wire));
    EXPECT_TRUE(MessageDifferencer::Equals(*message, *parsed))
        << "sent: " << message->ShortDebugString() << "\nread: " << parsed->ShortDebugString();
    EXPECT_EQ(hex(parsed->SerializeAsString()), hex(wire));
}

INSTANTIATE_TEST_SUITE_P(Messages, Encoding, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return msgtest::caseName(info.param.what); });

// Bytes as they may come from the backend: whether they parse, what the message then holds
// (text form, unrecognised fields shown by number), and what it writes when sent on again.
struct DecodeCase {
    const char* what;
    const char* type;
    const char* wire;
    bool parses;
    const char* text;   // ShortDebugString after parsing
    const char* resent; // nullptr: the input bytes unchanged
};

const DecodeCase kDecodeCases[] = {
    {"zero bytes are an empty message", "pb_clt_t_user", "", true, "", nullptr},
    {"packed run of a task notice's receivers", "pb_im_t_msg_task", "3A 03 01 AC 02", true,
     "f_receiver_uin: 1 f_receiver_uin: 300", "38 01 38 AC 02"},
    {"packed run of request integers", "pb_req_t_req", "12 02 01 02", true,
     "f_i_args: 1 f_i_args: 2", "10 01 10 02"},
    {"declared number with another wire type, and an undeclared number, are kept aside",
     "pb_clt_t_friend", "0A 03 61 62 63 F8 06 05", true, "1: \"abc\" 111: 5", nullptr},
    {"unrecognised fields are written after the declared ones", "pb_req_t_req", "F8 06 05 08 01",
     true, "f_cmd: 1 111: 5", "08 01 F8 06 05"},
    {"bytes that are not UTF-8 parse unchanged", "pb_prj_t_user", "12 02 FF FE", true,
     "f_name: \"\\377\\376\"", nullptr},
    {"a message item read as a report item keeps its payload fields aside", "pb_report_t_msg_item",
     "0A 01 61 10 05 72 00 A2 01 00", true, "f_msg_id: \"a\" f_msg_type: 5 14: \"\" 20: \"\"",
     nullptr},
    {"a request report read as a report client", "pb_report_t_client", "0A 01 61 22 01 62", true,
     "f_phone_info: \"a\" f_network: \"b\"", nullptr},
    {"length running past the end", "pb_prj_t_info", "12 05 61 62", false, nullptr, nullptr},
    {"varint cut off by the end", "pb_clt_t_friend", "08 FF", false, nullptr, nullptr},
    // The six bytes after the file list would be a valid string for it and valid fields of the
    // envelope; only the inner length running past the list's own length is wrong.
    {"sub-message length running past its parent", "pb_clt_t_user", "9A 01 02 1A 06 18 01 18 01 18 01",
     false, nullptr, nullptr},
    {"invalid wire type", "pb_req_t_req", "0F 00", false, nullptr, nullptr},
    {"group start without its end", "pb_req_t_req", "0B 08 01", false, nullptr, nullptr},
    {"field number 0", "pb_req_t_req", "00 01", false, nullptr, nullptr},
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.type << " <- " << c.wire;
}

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, ParsesOrRefuses)
{
    const DecodeCase& c = GetParam();
    std::unique_ptr<Message> message = newMessage(c.type);
    ASSERT_TRUE(message) << c.type;
    const bool parsed = message->ParseFromString(bytes(c.wire));
    ASSERT_EQ(parsed, c.parses);
    if (!c.parses)
        return;
    EXPECT_EQ(message->ShortDebugString(), c.text);
    EXPECT_EQ(hex(message->SerializeAsString()), hex(bytes(c.resent ? c.resent : c.wire)));
}

INSTANTIATE_TEST_SUITE_P(Messages, Decoding, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return msgtest::caseName(info.param.what); });

// Unrecognised fields travel with every copy of a message and go with Clear.
TEST(UnknownFields, CarriedByCopiesAndDroppedByClear)
{
    const std::string wire = bytes("0A 03 61 62 63 F8 06 05");
    pb_clt_t_friend received;
    ASSERT_TRUE(received.ParseFromString(wire));
    EXPECT_FALSE(received.has_f_update_type());
    EXPECT_EQ(received.GetReflection()->GetUnknownFields(received).field_count(), 2);

    pb_clt_t_friend constructed(received);
    pb_clt_t_friend assigned;
    assigned = received;
    pb_clt_t_friend merged;
    merged.set_f_friend_cnt(3);
    merged.MergeFrom(received);
    pb_clt_t_friend swapped;
    pb_clt_t_friend source(received);
    swapped.Swap(&source);

    EXPECT_EQ(hex(constructed.SerializeAsString()), hex(wire));
    EXPECT_EQ(hex(assigned.SerializeAsString()), hex(wire));
    EXPECT_EQ(hex(swapped.SerializeAsString()), hex(wire));
    EXPECT_EQ(hex(source.SerializeAsString()), "");
    EXPECT_EQ(hex(merged.SerializeAsString()), hex(bytes("18 03") + wire));

    const pb_clt_t_friend& self = assigned;
    assigned = self; // assigning or copying a message to itself changes nothing
    assigned.CopyFrom(self);
    EXPECT_EQ(hex(assigned.SerializeAsString()), hex(wire));

    received.Clear();
    EXPECT_EQ(received.ByteSizeLong(), 0u);
    EXPECT_EQ(received.GetReflection()->GetUnknownFields(received).field_count(), 0);
}

// Reading through absent sub-messages is safe and changes nothing.
TEST(AbsentFields, ReadAsDefaultsAndStayAbsent)
{
    pb_clt_t_user reply;
    EXPECT_EQ(&reply.f_prj_files(), &pb_prj_t_file::default_instance());
    EXPECT_EQ(reply.f_prj_files().f_files_size(), 0);
    EXPECT_EQ(reply.f_task_details().f_task().f_sponsor().f_uid(), 0);
    EXPECT_EQ(reply.f_prj_details().f_info().f_prj_name(), "");
    EXPECT_FALSE(reply.has_f_prj_files());
    EXPECT_FALSE(reply.has_f_task_details());
    EXPECT_EQ(reply.ByteSizeLong(), 0u);

    reply.mutable_f_prj_files();
    EXPECT_TRUE(reply.has_f_prj_files());
    EXPECT_NE(&reply.f_prj_files(), &pb_prj_t_file::default_instance());
}

} // namespace
