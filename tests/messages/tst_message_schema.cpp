// The three schema files as the generated descriptor pool knows them, checked against
// a golden table: file form (name, proto2, nothing but top-level messages), message
// order, and every field's number, name, label and type. The size of each file's
// serialised descriptor is the backend's fingerprint of the exact schema text.

#include "MessageTestUtil.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_report.pb.h"
#include "pb_hxr_req.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::FileDescriptorProto;

namespace {

// Declared here and defined at the bottom of the unnamed namespace so that readGolden can use the
// table before its text appears. The definition must keep the same name and type so that both
// refer to one array.
extern const char kGoldenSchema[];

// One row of the table. The four words of a field line are kept as strings, except the number, so
// each can be compared with the text that labelName and typeName produce.
struct GoldenField {
    // Parsed with std::stoi from the first word of the row. FieldsMatchTheGoldenTable compares it
    // both with the descriptor's number and with the row's 1-based position.
    int number;
    std::string label; // optional or repeated
    // For a message type this is the bare message name, which typeName returns. It matches only
    // because the files have no package.
    std::string type;  // int32, uint32, string, double, float or a message of the same file
    std::string name;
};

struct GoldenMessage {
    // Must equal both the descriptor's name and its full_name, so it is written without any
    // package prefix.
    std::string name;
    // Kept in table order, and FieldsMatchTheGoldenTable pairs the n-th entry with the n-th
    // declared field of the message.
    std::vector<GoldenField> fields;
};

struct GoldenFile {
    // The proto file name as registered in the generated pool, such as pb_hxr.proto. goldenFile
    // looks entries up by this string.
    std::string name;
    // Stays 0 when a file line carries no size word, which then shows up as a failure of
    // SerialisedDescriptorHasTheKnownSize rather than of the parser.
    size_t descriptorSize = 0;
    // Kept in table order, which MessagesAreTopLevelAndInFileOrder compares index by index with
    // message_type(i).
    std::vector<GoldenMessage> messages;
};

// Reads the table at the end of this file:
//   file <name> <serialised descriptor size>
//     message <name>
//       <number> <label> <type> <field name>
std::vector<GoldenFile> readGolden()
{
    // Each file line appends a new entry, and message and field lines attach to the last file and
    // its last message. The nesting is therefore given by line order alone, and the indentation is
    // only for reading.
    std::vector<GoldenFile> files;
    std::istringstream in(kGoldenSchema);
    std::string line;
    while (std::getline(in, line)) {
        // Reading words with operator>> skips leading blanks, which is why the indented rows parse
        // the same as unindented ones would.
        std::istringstream words(line);
        std::string first;
        // Lines with no words are skipped. The raw string literal begins with a newline, so its
        // first line is empty and lands here.
        if (!(words >> first))
            continue;
        if (first == "file") {
            files.emplace_back();
            // The size is read as size_t straight after the name. Any words after it are ignored.
            words >> files.back().name >> files.back().descriptorSize;
        } else if (first == "message") {
            // A message line needs an open file to attach to. The exception propagates out of
            // golden() and fails whichever test first asks for the table.
            if (files.empty())
                throw std::runtime_error("golden table: message before file: " + line);
            // The empty braces add a value-initialised message. Its name is read on the next line,
            // and its fields come from the rows that follow.
            files.back().messages.push_back({});
            words >> files.back().messages.back().name;
        } else {
            // Any line whose first word is neither file nor message is taken as a field row, and
            // it needs both a file and a message above it.
            if (files.empty() || files.back().messages.empty())
                throw std::runtime_error("golden table: field before message: " + line);
            GoldenField field;
            // std::stoi throws std::invalid_argument when the first word does not start with a
            // number, so a mistyped keyword stops parsing here. A word such as 3x would still
            // parse as 3.
            field.number = std::stoi(first);
            // Once an extraction fails, the stream stays failed and later extractions leave their
            // strings untouched. Because name starts empty, a row with fewer than four words is
            // caught below, whichever word is missing. Words past the fourth are ignored.
            words >> field.label >> field.type >> field.name;
            if (field.name.empty())
                throw std::runtime_error("golden table: short line: " + line);
            // The row is copied into the last message of the last file. The local is discarded at
            // the end of the iteration.
            files.back().messages.back().fields.push_back(field);
        }
    }
    return files;
}

const std::vector<GoldenFile>& golden()
{
    // A function-local static is initialised once, on first use, and C++ makes that initialisation
    // thread-safe. If readGolden throws, the static stays uninitialised and the next call parses
    // again, so every test that touches the table reports the same error.
    static const std::vector<GoldenFile> files = readGolden();
    return files;
}

// Linear search by file name over the parsed files. If a name appeared twice, the first entry
// would win.
const GoldenFile& goldenFile(const std::string& name)
{
    for (const GoldenFile& file : golden()) {
        if (file.name == name)
            return file;
    }
    // Reached when no file line carries the name. In the parameterised tests this comes through
    // expected(), and gtest reports it as an uncaught exception in that test.
    throw std::runtime_error("no golden table for " + name);
}

// One class of each file, so that the file's registration is reached through the
// generated classes and not only by name.
struct SchemaFile {
    // Must be the exact name the generated code registered. IsRegisteredUnderItsName compares it
    // with FileDescriptor::name and looks it up in the generated pool.
    const char* name;
    // Points at a generated class's static descriptor(). Calling it goes through the compiled
    // class, and the returned descriptor's file() is the FileDescriptor each test examines.
    const Descriptor* (*anyType)();
};

// The test parameters, one per schema file. Their order does not matter, because each test finds
// its golden entry by name.
const SchemaFile kFiles[] = {
    {"pb_hxr.proto", &pb_clt_t_user::descriptor},
    {"pb_hxr_req.proto", &pb_req_t_req::descriptor},
    {"pb_hxr_report.proto", &pb_report_t_report::descriptor},
};

// gtest finds this overload by argument-dependent lookup in SchemaFile's namespace and uses it to
// print the parameter in failure messages. Without it, the struct would be printed as raw bytes.
void PrintTo(const SchemaFile& file, std::ostream* os)
{
    *os << file.name;
}

std::string labelName(const FieldDescriptor* field)
{
    // All three proto2 labels map to a word. The table only uses optional and repeated, so a field
    // declared required would fail the label comparison, showing the word required.
    switch (field->label()) {
    case FieldDescriptor::LABEL_OPTIONAL:
        return "optional";
    case FieldDescriptor::LABEL_REPEATED:
        return "repeated";
    case FieldDescriptor::LABEL_REQUIRED:
        return "required";
    }
    // Reached only for a label value outside the three enumerators. It also gives the function a
    // return on every path.
    return "?";
}

// The type as the schema text writes it: the scalar's name, or the message's name.
std::string typeName(const FieldDescriptor* field)
{
    // Message types are compared by their short name. Because packages and nested types are ruled
    // out elsewhere, that name is also the full name written in the table.
    if (field->type() == FieldDescriptor::TYPE_MESSAGE)
        return field->message_type()->name();
    // For scalars, the library's type_name gives the lower-case keyword used in schema text, such
    // as int32, uint32, string, double or float.
    return field->type_name();
}

// Parameterised by SchemaFile, so every TEST_P below runs once for each entry of kFiles.
class Schema : public ::testing::TestWithParam<SchemaFile> {
protected:
    // Resolved through the generated class on each call rather than cached, so each test reads the
    // descriptor the compiled code links to.
    const FileDescriptor* file() const { return GetParam().anyType()->file(); }
    // Throws when the golden table has no file of this name. CoversTheThreeFiles checks that case
    // on its own, with a message naming the file.
    const GoldenFile& expected() const { return goldenFile(GetParam().name); }
};

// Holds no expectations of its own, so it passes whenever the version check below returns.
TEST(Runtime, GeneratedCodeMatchesTheLinkedRuntime)
{
    // Aborts when the headers the code was generated for and the loaded runtime disagree.
    GOOGLE_PROTOBUF_VERIFY_VERSION;
}

TEST(GoldenTable, CoversTheThreeFiles)
{
    // ASSERT stops the test on a wrong count. Three entries plus one successful lookup for each of
    // the three names mean the table holds exactly these names, since a duplicate would leave one
    // name without an entry.
    ASSERT_EQ(golden().size(), 3u);
    for (const SchemaFile& file : kFiles)
        EXPECT_NO_THROW(goldenFile(file.name));
}

TEST_P(Schema, IsRegisteredUnderItsName)
{
    EXPECT_EQ(file()->name(), GetParam().name);
    // Comparing pointers, not names, shows that the descriptor reached through the generated class
    // is the very one the generated pool hands out for that name.
    EXPECT_EQ(DescriptorPool::generated_pool()->FindFileByName(GetParam().name), file());
}

TEST_P(Schema, IsAPlainProto2FileWithoutPackage)
{
    const FileDescriptor* f = file();
    EXPECT_EQ(f->syntax(), FileDescriptor::SYNTAX_PROTO2);
    // The empty package is what lets names, full names and typeName results be the same plain
    // string in the tests below.
    EXPECT_EQ(f->package(), "");
    // No imports, so every message type a field refers to must live in the same file.
    // FieldsMatchTheGoldenTable also checks this per field.
    EXPECT_EQ(f->dependency_count(), 0);
    EXPECT_EQ(f->enum_type_count(), 0);
    EXPECT_EQ(f->extension_count(), 0);
    EXPECT_EQ(f->service_count(), 0);
    // A serialised size of zero means no file option is set at all.
    EXPECT_EQ(f->options().ByteSizeLong(), 0u);
}

TEST_P(Schema, SerialisedDescriptorHasTheKnownSize)
{
    FileDescriptorProto proto;
    // CopyTo writes the file's name, messages and fields into the proto form whose encoded size is
    // compared below.
    file()->CopyTo(&proto);
    // The size sums the encoded names, numbers, labels, types and type names, so adding or
    // removing a field or message, or changing a name's length, changes it. A rename that keeps
    // the length, or a switch between two scalar types, leaves it unchanged. The field-by-field
    // test catches those instead.
    EXPECT_EQ(proto.ByteSizeLong(), expected().descriptorSize);
    // The proto form of a proto2 file is expected to carry no syntax field, so its absence is part
    // of the size being compared.
    EXPECT_FALSE(proto.has_syntax());
}

TEST_P(Schema, MessagesAreTopLevelAndInFileOrder)
{
    const FileDescriptor* f = file();
    const std::vector<GoldenMessage>& messages = expected().messages;
    // ASSERT rather than EXPECT, because the loop indexes messages[i] up to message_type_count and
    // would read past the vector if the counts differed.
    ASSERT_EQ(f->message_type_count(), static_cast<int>(messages.size()));
    for (int i = 0; i < f->message_type_count(); ++i) {
        const Descriptor* message = f->message_type(i);
        // Adds the message name to every failure reported inside this iteration.
        SCOPED_TRACE(message->name());
        EXPECT_EQ(message->name(), messages[i].name);
        // full_name equals the bare name only for a top-level message in a file without a package.
        EXPECT_EQ(message->full_name(), messages[i].name);
        // No nested messages or enums, so every type the schema uses is a top-level message of
        // this file.
        EXPECT_EQ(message->nested_type_count(), 0);
        EXPECT_EQ(message->enum_type_count(), 0);
        EXPECT_EQ(message->extension_range_count(), 0);
        EXPECT_EQ(message->extension_count(), 0);
        // No oneof groups, so every field is a plain optional or repeated member. containing_oneof
        // is checked per field as well.
        EXPECT_EQ(message->oneof_decl_count(), 0);
        // Zero bytes means no message option is set.
        EXPECT_EQ(message->options().ByteSizeLong(), 0u);
    }
}

TEST_P(Schema, FieldsMatchTheGoldenTable)
{
    const FileDescriptor* f = file();
    for (const GoldenMessage& expectedMessage : expected().messages) {
        // Found by name rather than by position, so field mismatches are still reported when the
        // message-order test fails.
        const Descriptor* message = f->FindMessageTypeByName(expectedMessage.name);
        ASSERT_NE(message, nullptr) << expectedMessage.name;
        // ASSERT guards the positional access fields[i] below. A count mismatch ends the test at
        // that message, so later messages of the file go unchecked in that run.
        ASSERT_EQ(message->field_count(), static_cast<int>(expectedMessage.fields.size()))
            << expectedMessage.name;
        for (int i = 0; i < message->field_count(); ++i) {
            const FieldDescriptor* field = message->field(i);
            // field(i) follows declaration order, so rows must be listed in the order the schema
            // declares the fields.
            const GoldenField& want = expectedMessage.fields[i];
            SCOPED_TRACE(expectedMessage.name + "." + want.name);
            EXPECT_EQ(field->number(), want.number);
            // For example, pb_clt_t_user_code is the 20th field declared in pb_clt_t_user and must
            // carry number 20. A gap or a reordering of numbers fails here even if the table had
            // been edited to match.
            EXPECT_EQ(field->number(), i + 1); // declared in order, numbered 1..n
            EXPECT_EQ(field->name(), want.name);
            EXPECT_EQ(labelName(field), want.label);
            // For example, f_friends in pb_clt_t_friend yields pb_user_t_friend, the name of its
            // message type, while f_update_type yields int32.
            EXPECT_EQ(typeName(field), want.type);
            if (field->type() == FieldDescriptor::TYPE_MESSAGE) {
                // Pointer comparison with the file under test: the referenced message must be
                // declared in this same file.
                EXPECT_EQ(field->message_type()->file(), f); // no imports
            }
            // No field may carry an explicit default value.
            EXPECT_FALSE(field->has_default_value());
            // Repeated scalars, such as f_i_args in pb_req_t_req, are expected unpacked, which
            // fixes how they are encoded on the wire.
            EXPECT_FALSE(field->is_packed());
            EXPECT_EQ(field->containing_oneof(), nullptr);
            EXPECT_EQ(field->options().ByteSizeLong(), 0u);
            // The name lookup must return this same field, so the golden name also resolves
            // through the message's own index.
            EXPECT_EQ(message->FindFieldByName(want.name), field);
        }
    }
}

// The last argument names each instance. gtest accepts only letters, digits and underscores in
// parameter names, so pb_hxr.proto becomes pb_hxr_proto, giving names such as
// Files/Schema.IsRegisteredUnderItsName/pb_hxr_proto. The three file names stay distinct after the
// replacement.
INSTANTIATE_TEST_SUITE_P(Files, Schema, ::testing::ValuesIn(kFiles), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127, which a plain
        // char may hold as negative values.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
});

// Callers reach fields through these generated names; a change of the schema text or of
// the compiler's naming would break them at compile time, and here by value.
TEST(GeneratedNames, AccessorsAreLowerCaseWhileNumberConstantsKeepCapitals)
{
    // Checked when this file compiles. The field f_pageNO gives a number constant that keeps its
    // capitals, kFPageNOFieldNumber, while its accessors below are all lower case, f_pageno.
    static_assert(pb_req_t_user_data_req::kFPageNOFieldNumber == 3);
    // Matches row 20 of pb_clt_t_user in the golden table. The constant's name is built from a
    // field name that does not begin with f_.
    static_assert(pb_clt_t_user::kPbCltTUserCodeFieldNumber == 20);
    static_assert(pb_prj_t_info::kFPrjNameFieldNumber == 2);
    static_assert(pb_report_t_report::kFMsgItemFieldNumber == 8);

    pb_req_t_user_data_req request;
    request.set_f_pageno(7);
    // Setting a proto2 optional scalar sets its presence bit, so has_f_pageno reports true.
    EXPECT_TRUE(request.has_f_pageno());
    EXPECT_EQ(request.f_pageno(), 7);

    // The four fields whose names do not begin with f_ keep their names as written.
    pb_im_t_msg_prj_record record;
    // mutable_sender creates the submessage and marks it present, even though nothing inside it is
    // set.
    record.mutable_sender();
    // add_receivers appends one empty element, so receivers_size becomes 1.
    record.add_receivers();
    // Setting zero still marks the field present, because proto2 optional scalars track presence
    // apart from their value. The same holds for reply below.
    record.set_record_type(0);
    pb_clt_t_user reply;
    reply.set_pb_clt_t_user_code(0);
    // All three checks share one expectation, so a failure does not say which of them was missing.
    EXPECT_TRUE(record.has_sender() && record.receivers_size() == 1 && record.has_record_type());
    EXPECT_TRUE(reply.has_pb_clt_t_user_code());
}

// The golden table, written once from the message tables of the backend protocol and
// checked against them a second time: misspelt names (f_milestore, f_chanel_id, f_hight_tem, ...) are the
// protocol's own and must stay as they are.
const char kGoldenSchema[] = R"(
file pb_hxr.proto 11220
  message pb_clt_t_friend
    1 optional int32 f_update_type
    2 repeated pb_user_t_friend f_friends
    3 optional int32 f_friend_cnt
    4 optional int32 f_last_get_time
  message pb_clt_t_recommend_friend
    1 optional int32 f_update_type
    2 repeated pb_user_t_recommend_friend f_recommend_friends
    3 optional int32 f_recommend_friend_cnt
  message pb_clt_t_group_user
    1 optional uint32 f_uin
    2 optional string f_name
    3 optional string f_remark
    4 optional int32 f_title
    5 optional string f_initial
    6 optional int32 f_weight
    7 optional string f_name_pinyin
    8 optional string f_name_pinyin_j
  message pb_clt_t_group_base_user
    1 optional uint32 f_uin
    2 optional string f_name
  message pb_clt_t_group_item
    1 optional string f_group_id
    2 optional string f_group_name
    3 optional string f_group_desc
    4 optional int32 f_group_type
    5 optional int32 f_seq
    6 optional string f_last_msg
    7 optional int32 f_last_msg_time
    8 optional int32 f_last_msg_type
    9 optional int32 f_last_sender_id
    10 optional string f_last_sender_name
    11 repeated string f_avatar
    12 optional int32 f_is_screen
    13 optional int32 f_is_remind
    14 optional string f_remark
    15 optional string f_initial
    16 optional int32 f_weight
    17 optional string f_name_pinyin
    18 optional string f_name_pinyin_j
    19 optional int32 f_member_count
    20 optional int32 f_init_seqid
    21 optional int32 f_read_seqid
    22 optional int32 f_creator_uid
    23 repeated pb_clt_t_group_base_user f_base_users
  message pb_clt_t_group_details
    1 optional pb_clt_t_group_item f_group_info
    2 repeated pb_clt_t_group_user f_members
  message pb_clt_t_group
    1 optional int32 f_update_type
    2 optional string f_last_update_gid
    3 repeated pb_clt_t_group_item f_im_group
    4 optional int32 f_last_get_time
  message pb_clt_t_version
    1 optional int32 f_version_id
    2 optional string f_version_msg
    3 optional int32 f_chanel_id
    4 optional string f_down_url
  message pb_clt_t_user
    1 optional pb_user_t_info f_info
    2 optional pb_clt_t_friend f_friend_list
    3 optional pb_clt_t_friend f_search_friend_list
    4 optional pb_clt_t_friend f_validation_friend_list
    5 optional pb_clt_t_group f_im_group
    6 optional pb_user_t_info f_friend_info
    7 optional pb_im_t_msg f_im_msg
    8 optional pb_clt_t_group_details f_im_group_details
    9 optional pb_prj_t_prj f_prj_list
    10 optional pb_prj_t_details f_prj_details
    11 optional pb_clt_t_recommend_friend f_n_recommend_friend_list
    12 optional pb_prj_t_recommend_prj f_recommend_prj_list
    13 repeated pb_prj_t_user f_prj_user
    14 repeated pb_prj_t_user f_prj_join_user
    15 optional pb_clt_t_version f_version
    16 optional pb_prj_t_prj_weather f_prj_weather
    17 optional pb_prj_t_task_details f_task_details
    18 optional pb_prj_t_task_list f_task_list
    19 optional pb_prj_t_file f_prj_files
    20 optional int32 pb_clt_t_user_code
    21 optional pb_user_t_collection_list f_collection
    22 optional int32 f_upstream_time
    23 optional pb_clt_t_group f_prj_record_group
    24 optional pb_user_t_extend_info f_extend_info
    25 optional pb_clt_t_friend f_friend_system_list
  message pb_im_t_msg_attach
    1 optional string f_attach_name
    2 optional int32 f_attach_type
    3 optional string f_attach_url
    4 optional int32 f_attach_size
    5 optional int32 f_attach_playtime
    6 optional int32 f_attach_uploadtime
    7 optional string f_attach_name_hl
    8 optional string f_attach_id
  message pb_im_t_msg_task
    1 optional string f_task_id
    2 optional string f_prj_id
    3 optional int32 f_task_type
    4 optional string f_task_desc
    5 optional int32 f_task_desc_type
    6 optional string f_position
    7 repeated int32 f_receiver_uin
    8 optional int32 f_operate_type
    9 optional string f_assign_desc
    10 optional int32 f_task_end
    11 optional int32 f_task_status
    12 optional int32 f_operate_status
    13 repeated int32 f_operate_uin
    14 optional int32 f_attach_playtime
    15 optional int32 f_attach_count
    16 optional int32 f_job_type
    17 optional pb_prj_t_task_report f_last_report
    18 optional int32 f_task_desc_playtime
  message pb_im_t_msg_weather
    1 optional string f_prj_id
    2 optional string f_prj_name
    3 optional pb_prj_t_weather_base f_weather
  message pb_im_t_msg_book
    1 optional int32 f_book_type
    2 optional string f_book_id
    3 optional string f_book_name
    4 optional string f_book_cata_id
    5 optional string f_book_cata_info
    6 optional string f_book_subcata_id
    7 optional string f_book_subcata_info
    8 optional string f_book_info_id
    9 optional string f_book_info
  message pb_im_t_msg_card
    1 optional string f_card_title
    2 optional string f_card_img
    3 optional string f_card_desc
    4 optional string f_card_atction
    5 optional string f_card_frominfo
    6 optional string f_card_finish
    7 optional string f_card_finish_action
    8 optional string f_card_extrc
  message pb_im_t_msg_hotspot
    1 optional string f_hotspot_id
    2 optional string f_hotspot_title
    3 optional string f_hotspot_first_image
    4 optional string f_hotspot_source_site
  message pb_im_t_msg_prj_record_base_user
    1 optional int32 f_uid
    2 optional string f_name
    3 optional string f_job_type
  message pb_im_t_msg_prj_record
    1 optional string f_prj_id
    2 optional pb_im_t_msg_prj_record_base_user sender
    3 repeated pb_im_t_msg_prj_record_base_user receivers
    4 optional int32 record_type
    5 optional pb_im_t_msg_task f_task_info
    6 optional pb_prj_t_info f_prj_info
    7 repeated pb_prj_t_base_file f_files
  message pb_im_t_msg_item
    1 optional string f_msg_id
    2 optional uint32 f_msg_type
    3 optional string f_msg_body
    4 optional int32 f_sender_id
    5 optional string f_sender_name
    6 optional string f_sender_remark
    7 optional string f_sender_avatar
    8 optional string f_group_id
    9 optional uint32 f_group_type
    10 optional string f_group_name
    11 optional string f_group_desc
    12 optional int32 f_send_time
    13 optional int32 f_msg_seq_id
    14 repeated pb_im_t_msg_attach f_attch
    15 optional pb_im_t_msg_task f_msg_task
    16 optional pb_im_t_msg_weather f_msg_weather
    17 optional pb_im_t_msg_book f_msg_book
    18 optional pb_im_t_msg_card f_msg_card
    19 optional pb_im_t_msg_hotspot f_msg_hotspot
    20 optional pb_im_t_msg_prj_record f_msg_prj_record
  message pb_im_t_msg
    1 optional int32 f_update_type
    2 optional string f_group_id
    3 repeated pb_im_t_msg_item f_msg
  message pb_prj_t_user
    1 optional int32 f_uid
    2 optional string f_name
    3 optional string f_phone
    4 optional string f_job_type
    5 optional int32 f_add_time
    6 optional int32 f_task_operate_status
    7 optional string f_join_content
    8 optional string f_name_pinyin
    9 optional string f_dep_id
  message pb_prj_t_feed
    1 optional int32 f_time
    2 optional string f_msg
  message pb_prj_t_milestore
    1 optional int32 f_time
    2 optional string f_event
  message pb_prj_t_task
    1 optional string f_task_id
    2 optional string f_prj_id
    3 optional int32 f_task_type
    4 optional string f_task_desc
    5 optional int32 f_task_desc_type
    6 optional int32 f_playtime
    7 optional pb_prj_t_user f_sponsor
    8 repeated pb_prj_t_user f_members
    9 optional int32 f_task_status
    10 optional string f_position
    11 repeated pb_prj_t_base_file f_attach_list
    12 optional int32 f_task_begin
    13 optional int32 f_task_end
  message pb_prj_t_task_report
    1 optional string f_report_id
    2 optional pb_prj_t_user f_sponsor
    3 optional pb_prj_t_user f_reply_to
    4 optional string f_title
    5 optional string f_content
    6 optional int32 f_content_type
    7 optional int32 f_playtime
    8 repeated pb_prj_t_base_file f_attach_list
    9 optional int32 f_report_time
    10 optional int32 f_report_type
  message pb_prj_t_task_view
    1 optional int32 f_uin
    2 optional string f_name
    3 optional string f_avatar
    4 optional int32 f_time
  message pb_prj_t_task_details
    1 optional pb_prj_t_task f_task
    2 repeated pb_prj_t_task_report f_report_list
    3 optional int32 f_report_count
    4 repeated pb_prj_t_task_view f_view_list
    5 optional int32 f_view_count
    6 repeated string f_position_list
    7 optional int32 f_prj_c_uin
  message pb_prj_t_task_list
    1 optional string f_prj_id
    2 optional int32 f_update_type
    3 optional int32 f_list_type
    4 optional string f_last_update_tid
    5 repeated pb_prj_t_task f_tasks
    6 optional int32 f_count
  message pb_prj_t_weather_base
    1 optional string f_current_tem
    2 optional string f_weather_info
    3 optional string f_date
    4 optional int32 f_weather_type
    5 optional string f_reminder
    6 optional string f_air_quality
    7 optional int32 f_air_quality_date
    8 optional string f_province
    9 optional string f_city
  message pb_prj_t_reminder
    1 optional int32 f_reminder_type
    2 optional string f_reminder_title
    3 repeated string f_reminder_infos
  message pb_prj_t_weather_details
    1 optional string f_hight_tem
    2 optional string f_low_tem
    3 optional string f_current_tem
    4 optional string f_weather_info
    5 optional string f_wind_direction
    6 optional string f_wind_power
    7 optional string f_date
    8 optional string f_modify_time
    9 optional int32 f_weather_type
    10 repeated pb_prj_t_reminder f_reminders
    11 optional string f_air_quality
    12 optional int32 f_air_quality_date
  message pb_prj_t_prj_weather
    1 optional string f_prj_id
    2 repeated pb_prj_t_weather_details f_weather_info
  message pb_prj_t_info
    1 optional string f_prj_id
    2 optional string f_prj_name
    3 optional int32 f_prj_type
    4 optional string f_prj_image
    5 optional string f_group_id
    6 optional string f_province
    7 optional string f_city
    8 optional string f_prj_address
    9 optional int32 f_member_count
    10 optional int32 f_floor_area
    11 optional int32 f_prj_begin
    12 optional int32 f_prj_end
    13 optional string f_jianzhu_danwei
    14 optional string f_shigong_danwei
    15 optional string f_jianli_danwei
    16 optional string f_fenbao_danwei
    17 optional double f_lat
    18 optional double f_lon
    19 optional string f_job_type
    20 optional string f_other_info
    21 optional string f_sms_msg
    22 repeated pb_prj_t_task f_owner_tasks
    23 optional int32 f_owner_tasks_cnt
    24 optional int32 f_add_time
    25 optional int32 f_creater_uin
    26 optional pb_prj_t_weather_base f_weather
    27 optional string f_prj_my_job
    28 optional int32 f_owner_add_time
    29 optional float f_float_floor_area
  message pb_prj_t_log
    1 optional string f_log_content
    2 optional int32 f_add_time
  message pb_prj_t_prj
    1 optional int32 f_update_type
    2 repeated pb_prj_t_info f_prjs
  message pb_prj_t_recommend_info
    1 optional pb_prj_t_info f_info
    2 optional uint32 f_type
    3 optional int32 f_weight
    4 optional string f_other_info
  message pb_prj_t_recommend_prj
    1 optional int32 f_update_type
    2 repeated pb_prj_t_recommend_info f_prjs
    3 optional int32 f_prjs_cnt
  message pb_prj_t_base_file
    1 optional pb_im_t_msg_attach f_baseinfo
    2 optional int32 f_cre_uin
    3 optional string f_cre_name
    4 optional string f_job_type
    5 optional string f_tag
    6 optional string f_fid
    7 optional string f_fpid
  message pb_prj_t_file
    1 optional int32 f_update_type
    2 optional string f_prj_id
    3 repeated pb_prj_t_base_file f_files
    4 optional int32 f_files_cnt
  message pb_prj_t_department
    1 optional string f_id
    2 optional string f_name
  message pb_prj_t_details
    1 optional pb_prj_t_info f_info
    2 optional pb_clt_t_group f_im_group
    3 optional int32 f_task_total_count
    4 optional int32 f_task_unfinished_count
    5 optional int32 f_task_delay_count
    6 optional int32 f_prj_all_day_count
    7 optional int32 f_prj_remain_day_count
    8 repeated pb_prj_t_user f_users
    9 repeated pb_prj_t_user f_app_users
    10 optional pb_clt_t_friend f_frd
    11 repeated pb_prj_t_feed f_feeds
    12 repeated pb_prj_t_log f_prj_log
    13 repeated pb_prj_t_milestore f_milestore
    14 repeated pb_prj_t_department f_department
  message pb_user_t_info
    1 optional uint32 f_uin
    2 optional string f_province
    3 optional string f_city
    4 optional string f_phone
    5 optional string f_name
    6 optional string f_company_type
    7 optional string f_company
    8 optional string f_years_of_working
    9 optional string f_job_type
    10 optional string f_job_title
    11 optional int32 f_influence
    12 optional int32 f_setting
    13 optional string f_name_pinyin
    14 optional string f_name_pinyin_j
    15 optional int32 f_type
    16 optional string f_tea_key
    17 optional int32 f_go_on_day
    18 optional int32 f_degree
    19 optional string f_code_id
    20 optional int32 f_avatar_version
    21 optional int32 f_keypart1
  message pb_user_t_extend_info
    1 optional int32 f_down_std_count
    2 optional int32 f_down_std_catalog_count
    3 optional int32 f_down_thlg_count
  message pb_user_t_extra
    1 optional int32 f_auto_inc_id
    2 optional int32 f_last_req_time
  message pb_user_t_friend
    1 optional uint32 f_uin
    2 optional string f_name
    3 optional string f_remark
    4 optional string f_phone
    5 optional string f_msg
    6 optional int32 f_flag
    7 optional string f_group_id
    8 optional string f_initial
    9 optional int32 f_weight
    10 optional string f_name_pinyin
    11 optional string f_name_pinyin_j
    12 optional string f_remark_pinyin
    13 optional string f_remark_pinyin_j
    14 optional int32 f_add_time
    15 optional string f_province
    16 optional string f_city
    17 optional string f_company_type
    18 optional string f_job_type
    19 optional int32 f_validation_add_time
  message pb_user_t_recommend_friend
    1 optional uint32 f_uin
    2 optional string f_name
    3 optional uint32 f_type
    4 optional int32 f_weight
    5 optional string f_name_pinyin
    6 optional string f_name_pinyin_j
    7 optional string f_company_type
    8 optional string f_company
    9 optional string f_other_info
  message pb_user_t_phone_address
    1 optional string f_name
    2 optional string f_phone
  message pb_user_t_im_group
    1 optional string f_group_id
    2 optional int32 f_group_flag
  message pb_user_t_prj
    1 optional string f_prj_id
    2 optional string f_group_id
  message pb_user_t_collection
    1 optional string f_collection_id
    2 optional pb_im_t_msg_item f_msg
    3 optional int32 f_time
    4 optional int32 f_type
  message pb_user_t_collection_list
    1 optional int32 f_update_type
    2 repeated pb_user_t_collection f_collections
    3 optional int32 f_collections_cnt
  message pb_user_t_data
    1 optional pb_user_t_info f_info
    2 optional pb_user_t_extra f_extra
    3 repeated pb_user_t_friend f_friend_list
    4 repeated pb_user_t_friend f_friend_validation_list
    5 repeated pb_user_t_friend f_friend_recommend_list
    6 repeated pb_user_t_im_group f_im_group
    7 optional pb_user_t_info f_other_info
    8 repeated pb_user_t_prj f_prj_list
    9 repeated pb_user_t_recommend_friend f_recommend_friends
    10 repeated pb_prj_t_recommend_info f_prjs
    11 optional pb_user_t_extend_info f_extend_info
    12 repeated pb_user_t_friend f_friend_system_temlist
  message pb_user_t_list
    1 optional int32 f_update_type
    2 repeated pb_user_t_info f_users
file pb_hxr_req.proto 2695
  message pb_req_t_attach
    1 optional string f_attach_name
    2 optional int32 f_attach_type
    3 optional string f_attach_url
    4 optional int32 f_attach_size
    5 optional int32 f_attach_playtime
    6 optional int32 f_attach_uploadtime
    7 optional string f_attach_id
  message pb_req_t_base_file
    1 optional pb_req_t_attach f_baseinfo
    2 optional int32 f_cre_uin
    3 optional string f_cre_name
    4 optional string f_job_type
    5 optional string f_tag
    6 optional string f_fid
    7 optional string f_fpid
  message pb_req_t_msg_book
    1 optional int32 f_book_type
    2 optional string f_book_id
    3 optional string f_book_name
    4 optional string f_book_cata_id
    5 optional string f_book_cata_info
    6 optional string f_book_subcata_id
    7 optional string f_book_subcata_info
    8 optional string f_book_info_id
    9 optional string f_book_info
  message pb_req_t_msg_hotspot
    1 optional string f_hotspot_id
    2 optional string f_hotspot_title
    3 optional string f_hotspot_first_image
    4 optional string f_hotspot_source_site
  message pb_req_t_user
    1 optional uint32 f_uin
    2 optional string f_name
    3 optional string f_phone
    4 optional string f_job_type
    5 optional string f_join_content
    6 optional string f_dep_id
  message pb_req_t_project
    1 optional string f_prj_name
    2 optional int32 f_prj_type
    3 optional string f_prj_image
    4 optional string f_province
    5 optional string f_city
    6 optional string f_prj_address
    7 optional int32 f_floor_area
    8 optional int32 f_prj_begin
    9 optional int32 f_prj_end
    10 optional string f_jianzhu_danwei
    11 optional string f_shigong_danwei
    12 optional string f_jianli_danwei
    13 optional string f_fenbao_danwei
    14 optional double f_lat
    15 optional double f_lon
    16 optional float f_float_floor_area
  message pb_req_t_task_report
    1 optional string f_report_id
    2 optional pb_req_t_user f_sponsor
    3 optional pb_req_t_user f_reply_to
    4 optional string f_title
    5 optional string f_content
    6 optional int32 f_content_type
    7 optional int32 f_playtime
    8 repeated pb_req_t_base_file f_attach_list
    9 optional int32 f_report_time
  message pb_req_t_task
    1 optional string f_task_id
    2 optional int32 f_task_type
    3 optional string f_prj_id
    4 optional string f_task_desc
    5 optional int32 f_task_desc_type
    6 optional int32 f_playtime
    7 optional pb_req_t_user f_sponsor
    8 repeated pb_req_t_user f_members
    9 optional string f_position
    10 optional int32 f_task_status
    11 repeated pb_req_t_base_file f_attach_list
    12 repeated pb_req_t_task_report f_report_list
    13 optional int32 f_task_begin
    14 optional int32 f_task_end
  message pb_req_t_report
    1 optional string f_phone_info
    2 optional string f_os
    3 optional string f_sp
    4 optional string f_network
  message pb_req_t_user_data_req
    1 optional int32 f_flag
    2 repeated string f_s_args
    3 optional int32 f_pageNO
    4 optional string f_page_size
  message pb_req_t_milestore
    1 optional int32 f_time
    2 optional string f_event
  message pb_req_t_department
    1 optional string f_id
    2 optional string f_name
  message pb_req_t_req
    1 optional int32 f_cmd
    2 repeated int32 f_i_args
    3 repeated string f_s_args
    4 repeated pb_req_t_attach f_attch
    5 optional pb_req_t_project f_project
    6 repeated pb_req_t_user f_prj_member
    7 optional pb_req_t_task f_task
    8 optional pb_req_t_report f_report
    9 optional pb_req_t_user_data_req f_user_data_req
    10 optional pb_req_t_msg_book f_msg_book
    11 optional pb_req_t_msg_hotspot f_msg_hotspot
    12 repeated pb_req_t_milestore f_milestore
    13 repeated pb_req_t_department f_department
    14 optional pb_req_t_department f_turn_department
file pb_hxr_report.proto 1083
  message pb_report_t_base_info
    1 optional uint32 f_uin
    2 optional int32 f_clt
    3 optional string f_phone
    4 optional int32 f_dye
    5 optional string f_ip
    6 optional string f_name
    7 optional string f_province
    8 optional string f_city
    9 optional string f_company_type
    10 optional string f_years_of_working
    11 optional string f_job_type
    12 optional string f_job_title
    13 optional int32 f_inviter_uid
    14 optional int32 f_friend_num
    15 optional int32 f_continuity_day_num
    16 optional int32 f_project_members_num
    17 optional string f_company
  message pb_report_t_msg_item
    1 optional string f_msg_id
    2 optional uint32 f_msg_type
    3 optional string f_msg_body
    4 optional int32 f_sender_id
    5 optional string f_sender_name
    6 optional string f_sender_remark
    7 optional string f_sender_avatar
    8 optional string f_group_id
    9 optional uint32 f_group_type
    10 optional string f_group_name
    11 optional string f_group_desc
    12 optional int32 f_send_time
    13 optional int32 f_msg_seq_id
  message pb_report_t_client
    1 optional string f_phone_info
    2 optional string f_os
    3 optional string f_sp
    4 optional string f_network
    5 optional int32 f_version
    6 optional int32 f_client_id
    7 optional int32 f_channel_id
  message pb_report_t_report
    1 optional int32 f_msg_type
    2 optional int32 f_i_cmd
    3 optional string f_s_cmd
    4 optional int32 f_time
    5 optional string f_log
    6 optional pb_report_t_base_info f_info
    7 optional pb_report_t_client f_client
    8 optional pb_report_t_msg_item f_msg_item
)";

} // namespace
