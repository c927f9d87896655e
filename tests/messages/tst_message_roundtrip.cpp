// Every message type of the three schema files, driven by reflection: each field is
// written under its own key (one-byte or two-byte), repeated integers one key per element,
// a field set to 0 or "" stays present, and a fully set message reads back equal.

#include "MessageTestUtil.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::Reflection;
using google::protobuf::util::MessageDifferencer;
using msgtest::hex;
using msgtest::newMessage;

namespace {

// Only top-level message types of the three schema files, in file order; nested types are reached
// only as sub-messages when fillAll recurses.
std::vector<const Descriptor*> allTypes()
{
    std::vector<const Descriptor*> types;
    for (const auto* file : msgtest::schemaFiles()) {
        for (int i = 0; i < file->message_type_count(); ++i)
            types.push_back(file->message_type(i));
    }
    return types;
}

// --- The expected encoding, written out independently of the runtime ---

std::string varint(uint64_t value)
{
    // Base-128, low seven bits first, high bit set while more bytes follow; the cast keeps the low
    // byte. For 300 the loop emits 0xAC and leaves 2, giving AC 02; uint64_t(-1) takes ten bytes.
    std::string out;
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
    return out;
}

int wireType(const FieldDescriptor* field)
{
    // Protobuf wire types for the field types the schema uses: 0 varint, 1 fixed 64-bit, 2
    // length-delimited, 5 fixed 32-bit; anything else fails the test instead of guessing an
    // encoding.
    switch (field->type()) {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_UINT32:
        return 0;
    case FieldDescriptor::TYPE_DOUBLE:
        return 1;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_MESSAGE:
        return 2;
    case FieldDescriptor::TYPE_FLOAT:
        return 5;
    default:
        ADD_FAILURE() << field->full_name() << " has a type the schema does not use";
        return -1;
    }
}

std::string key(const FieldDescriptor* field)
{
    // Field number shifted left three bits with the wire type below, as a varint: string field 1
    // gives 0A, while int32 field 16 gives 128, written 80 01, the first two-byte key.
    return varint(static_cast<uint64_t>(field->number()) << 3 | wireType(field));
}

// The value part of a zero, empty string or empty sub-message.
std::string zeroValue(const FieldDescriptor* field)
{
    // Fixed-width zeros are eight or four zero bytes; otherwise one zero byte is either the value
    // 0 or a length of 0.
    switch (wireType(field)) {
    case 1:
        return std::string(8, '\0');
    case 5:
        return std::string(4, '\0');
    default:
        return std::string(1, '\0'); // varint 0, or length 0
    }
}

// --- Setting fields through reflection ---

void setZero(Message* message, const FieldDescriptor* field)
{
    const Reflection* r = message->GetReflection();
    const bool repeated = field->is_repeated();
    // For a sub-message, MutableMessage alone makes the field present with no contents, which
    // matches zeroValue's single zero length.
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        repeated ? r->AddInt32(message, field, 0) : r->SetInt32(message, field, 0);
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        repeated ? r->AddUInt32(message, field, 0) : r->SetUInt32(message, field, 0);
        break;
    case FieldDescriptor::CPPTYPE_DOUBLE:
        repeated ? r->AddDouble(message, field, 0) : r->SetDouble(message, field, 0);
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        repeated ? r->AddFloat(message, field, 0) : r->SetFloat(message, field, 0);
        break;
    case FieldDescriptor::CPPTYPE_STRING:
        repeated ? r->AddString(message, field, "") : r->SetString(message, field, "");
        break;
    case FieldDescriptor::CPPTYPE_MESSAGE:
        repeated ? r->AddMessage(message, field) : r->MutableMessage(message, field);
        break;
    default:
        ADD_FAILURE() << field->full_name();
    }
}

// Sets every field of the message to a value of its own (two elements for repeated
// fields); sub-messages get their own fields set `depth` levels further down.
void fillAll(Message* message, int depth)
{
    const Reflection* r = message->GetReflection();
    const Descriptor* type = message->GetDescriptor();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        const int n = field->number();
        const int count = field->is_repeated() ? 2 : 1;
        for (int k = 0; k < count; ++k) {
            // Seeds differ per field and element: field 3 gives 30 and 31.
            const int seed = n * 10 + k;
            switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: {
                // Even seeds give positives, odd seeds negatives, so repeated fields get both: 30
                // gives 30000, 31 gives -31.
                const int32_t v = (seed % 2) ? -seed : seed * 1000; // negatives take ten bytes
                field->is_repeated() ? r->AddInt32(message, field, v) : r->SetInt32(message, field, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_UINT32: {
                // Seed 30 gives 0xFFFFFF1E, which takes five varint bytes.
                const uint32_t v = 0xFFFFFF00u + seed; // above the int32 range
                field->is_repeated() ? r->AddUInt32(message, field, v) : r->SetUInt32(message, field, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_DOUBLE:
                // The added quarters and halves are exact in binary, so comparison after the round
                // trip meets no rounding.
                field->is_repeated() ? r->AddDouble(message, field, seed + 0.25)
                                     : r->SetDouble(message, field, seed + 0.25);
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                field->is_repeated() ? r->AddFloat(message, field, seed + 0.5f)
                                     : r->SetFloat(message, field, seed + 0.5f);
                break;
            case FieldDescriptor::CPPTYPE_STRING: {
                // Name and index keep the strings distinct; the non-ASCII part carries multi-byte
                // UTF-8 through the length prefix.
                const std::string v = field->name() + " 项目 " + std::to_string(k);
                field->is_repeated() ? r->AddString(message, field, v) : r->SetString(message, field, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE: {
                Message* sub = field->is_repeated() ? r->AddMessage(message, field)
                                                    : r->MutableMessage(message, field);
                // At depth 0 the sub-message is still created, present but empty; the bound ends
                // recursion through nested types.
                if (depth > 0)
                    fillAll(sub, depth - 1);
                break;
            }
            default:
                ADD_FAILURE() << field->full_name();
            }
        }
    }
}

// Each test below runs once per descriptor from allTypes.
class EveryType : public ::testing::TestWithParam<const Descriptor*> {};

TEST_P(EveryType, HasAnEmptyDefaultInstanceFromTheGeneratedFactory)
{
    const Descriptor* type = GetParam();
    // The prototype must describe the requested type and be empty, with no missing required
    // fields; parsing zero bytes must likewise leave nothing present.
    const Message* prototype = MessageFactory::generated_factory()->GetPrototype(type);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetDescriptor(), type);
    EXPECT_EQ(prototype->ByteSizeLong(), 0u);
    EXPECT_TRUE(prototype->IsInitialized());

    std::unique_ptr<Message> parsed = newMessage(type);
    ASSERT_TRUE(parsed->ParseFromString(""));
    std::vector<const FieldDescriptor*> present;
    parsed->GetReflection()->ListFields(*parsed, &present);
    EXPECT_TRUE(present.empty());
}

TEST_P(EveryType, EachFieldIsWrittenUnderItsOwnKey)
{
    const Descriptor* type = GetParam();
    // A fresh message per field, so the expected bytes are exactly that field's key and zero
    // value.
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        SCOPED_TRACE(field->full_name());
        std::unique_ptr<Message> message = newMessage(type);
        setZero(message.get(), field);
        std::string expected = key(field) + zeroValue(field);
        if (field->is_repeated()) {
            // A second element: one key per element, never a packed run.
            setZero(message.get(), field);
            // Two separate pairs, never a packed run: repeated int32 field 4 gives 20 00 20 00.
            expected += expected;
        }
        EXPECT_EQ(hex(message->SerializeAsString()), hex(expected));
    }
}

TEST_P(EveryType, RepeatedIntegersAreAlsoReadPacked)
{
    const Descriptor* type = GetParam();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (!field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_INT32)
            continue;
        SCOPED_TRACE(field->full_name());
        // Elements needing one, two and ten bytes: 07, AC 02 and the encoding of -1, thirteen
        // bytes, so the length prefix is 0D.
        const std::string run = varint(7) + varint(300) + varint(uint64_t(-1));
        // Wire type 2 on the same field number is the packed form the writer never emits, yet the
        // parser must take it as that field.
        const std::string packed = varint(uint64_t(field->number()) << 3 | 2) + varint(run.size()) + run;
        std::unique_ptr<Message> message = newMessage(type);
        ASSERT_TRUE(message->ParseFromString(packed));
        const Reflection* r = message->GetReflection();
        ASSERT_EQ(r->FieldSize(*message, field), 3);
        EXPECT_EQ(r->GetRepeatedInt32(*message, field, 0), 7);
        EXPECT_EQ(r->GetRepeatedInt32(*message, field, 1), 300);
        EXPECT_EQ(r->GetRepeatedInt32(*message, field, 2), -1);
        // No unknown fields shows the run went into the field, not aside as an unrecognised key.
        EXPECT_EQ(r->GetUnknownFields(*message).field_count(), 0);
    }
}

TEST_P(EveryType, ZeroAndEmptyValuesStayPresentThroughTheWire)
{
    const Descriptor* type = GetParam();
    std::unique_ptr<Message> sent = newMessage(type);
    for (int i = 0; i < type->field_count(); ++i) {
        // HasField is checked only for singular fields, so repeated fields stay empty.
        if (!type->field(i)->is_repeated())
            setZero(sent.get(), type->field(i));
    }
    std::unique_ptr<Message> received = newMessage(type);
    ASSERT_TRUE(received->ParseFromString(sent->SerializeAsString()));
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (!field->is_repeated()) {
            EXPECT_TRUE(received->GetReflection()->HasField(*received, field)) << field->full_name();
        }
    }
    EXPECT_TRUE(MessageDifferencer::Equals(*sent, *received));
}

TEST_P(EveryType, AFullySetMessageReadsBackEqual)
{
    const Descriptor* type = GetParam();
    std::unique_ptr<Message> sent = newMessage(type);
    // Depth 2 fills this type and two levels of sub-messages; the level below is present but
    // empty.
    fillAll(sent.get(), 2);
    const std::string wire = sent->SerializeAsString();
    EXPECT_EQ(wire.size(), sent->ByteSizeLong());

    std::unique_ptr<Message> received = newMessage(type);
    ASSERT_TRUE(received->ParseFromString(wire));
    // Every key written was recognised on reading.
    EXPECT_EQ(received->GetReflection()->GetUnknownFields(*received).field_count(), 0);
    EXPECT_TRUE(MessageDifferencer::Equals(*sent, *received))
        << "sent: " << sent->ShortDebugString() << "\nread: " << received->ShortDebugString();
    // Re-serialising what was read reproduces the bytes exactly, so nothing is lost or reordered.
    EXPECT_EQ(received->SerializeAsString(), wire);

    // The generated copy carries everything as well.
    std::unique_ptr<Message> copy = newMessage(type);
    copy->CopyFrom(*received);
    EXPECT_EQ(copy->SerializeAsString(), wire);
}

// Instances are named after each type; gtest rejects duplicate or non-identifier names, so two
// files declaring the same message name would break this.
INSTANTIATE_TEST_SUITE_P(Schemas, EveryType, ::testing::ValuesIn(allTypes()),
                         [](const auto& info) { return info.param->name(); });

TEST(EveryTypeList, HoldsTheThreeFilesMessages)
{
    // 69 top-level types in all; adding or removing a message in any file changes this count.
    EXPECT_EQ(allTypes().size(), 52u + 13u + 4u);
}

} // namespace
