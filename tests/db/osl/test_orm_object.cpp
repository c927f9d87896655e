// Row objects: the column map, the copies to and from messages by field name,
// the date-time text getter, clones and the JSON row file.
#include "ORMObject.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace ostrel;

namespace {

// A typed row object as the address book and the project layer write them.
class FriendRow : public ORMObejctBase
{
public:
    const char* relativeTable() const override { return "tb_users"; }
    const QStringList& primaryKeys() const override
    {
        static const QStringList keys{QStringLiteral("f_uin")};
        return keys;
    }
    const QStringList& queryFields() const override
    {
        static const QStringList fields{QStringLiteral("f_uin"), QStringLiteral("f_name")};
        return fields;
    }
    using ORMObejctBase::contains;
    using ORMObejctBase::getValue_T;
};

// A message with one field of every value type, built from a descriptor at run
// time, so the copies can be checked for the types the backend schema lacks.
class AllTypesMessage
{
public:
    AllTypesMessage()
    {
        google::protobuf::FileDescriptorProto file;
        file.set_name("orm_all_types.proto");
        auto* kind = file.add_enum_type();
        kind->set_name("Kind");
        auto* value = kind->add_value();
        value->set_name("KIND_A");
        value->set_number(1);
        auto* inner = file.add_message_type();
        inner->set_name("Inner");
        addField(inner, "text", 1, google::protobuf::FieldDescriptorProto::TYPE_STRING);
        auto* all = file.add_message_type();
        all->set_name("AllTypes");
        using F = google::protobuf::FieldDescriptorProto;
        addField(all, "i32", 1, F::TYPE_INT32);
        addField(all, "i64", 2, F::TYPE_INT64);
        addField(all, "u32", 3, F::TYPE_UINT32);
        addField(all, "u64", 4, F::TYPE_UINT64);
        addField(all, "dbl", 5, F::TYPE_DOUBLE);
        addField(all, "flt", 6, F::TYPE_FLOAT);
        addField(all, "flag", 7, F::TYPE_BOOL);
        addField(all, "text", 8, F::TYPE_STRING);
        addField(all, "raw", 9, F::TYPE_BYTES);
        addField(all, "kind", 10, F::TYPE_ENUM)->set_type_name("Kind");
        addField(all, "inner", 11, F::TYPE_MESSAGE)->set_type_name("Inner");
        addField(all, "many", 12, F::TYPE_INT32)->set_label(F::LABEL_REPEATED);
        m_file = m_pool.BuildFile(file);
        m_prototype = m_factory.GetPrototype(m_file->FindMessageTypeByName("AllTypes"));
    }

    std::unique_ptr<google::protobuf::Message> make() const
    {
        return std::unique_ptr<google::protobuf::Message>(m_prototype->New());
    }

    static const google::protobuf::FieldDescriptor* field(const google::protobuf::Message& m, const char* name)
    {
        return m.GetDescriptor()->FindFieldByName(name);
    }

private:
    static google::protobuf::FieldDescriptorProto* addField(google::protobuf::DescriptorProto* message,
                                                            const char* name, int number,
                                                            google::protobuf::FieldDescriptorProto::Type type)
    {
        auto* field = message->add_field();
        field->set_name(name);
        field->set_number(number);
        field->set_type(type);
        field->set_label(google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
        return field;
    }

    google::protobuf::DescriptorPool m_pool;
    google::protobuf::DynamicMessageFactory m_factory;
    const google::protobuf::FileDescriptor* m_file = nullptr;
    const google::protobuf::Message* m_prototype = nullptr;
};

} // namespace

// fromPb copies the fields that have been given values, four here, each under its own field name;
// the expected key list is in name order, not in field-number order.
TEST(OrmObject, FromPbCopiesSetFieldsUnderTheirNames)
{
    pb_user_t_friend entry;
    // 3000000000 is past the signed 32-bit range, so the column has to keep the unsigned UInt type
    // for the value to survive unchanged.
    entry.set_f_uin(3000000000u);
    entry.set_f_name("\xe5\xbc\xa0\xe4\xb8\x89"); // two Chinese characters in UTF-8
    entry.set_f_flag(0);
    entry.set_f_remark("");

    FriendRow row;
    row.fromPb(entry);

    const ORMColumnMap& map = row.metaData();
    EXPECT_EQ(map.keys(), (QStringList{"f_flag", "f_name", "f_remark", "f_uin"}));
    EXPECT_EQ(map.value("f_uin").userType(), int(QMetaType::UInt));
    EXPECT_EQ(map.value("f_uin").toUInt(), 3000000000u);
    EXPECT_EQ(map.value("f_name").toString(), QString::fromUtf8("\xe5\xbc\xa0\xe4\xb8\x89"));
    // f_flag keeps its signed Int type even though its value is zero.
    EXPECT_EQ(map.value("f_flag").userType(), int(QMetaType::Int));
    // A text getter reads the unsigned number with all its digits.
    EXPECT_EQ(row.getValue_T<QString>("f_uin", QString()), QStringLiteral("3000000000"));
}

// A set sub-message becomes a column holding an invalid QVariant, and a repeated field gets no
// column at all.
TEST(OrmObject, FromPbStoresSubMessagesAsNullAndSkipsRepeated)
{
    pb_prj_t_task task;
    task.set_f_task_id("t1");
    task.mutable_f_sponsor()->set_f_uid(7);
    task.add_f_members()->set_f_uid(8);

    // FriendRow names tb_users, but fromPb copies the fields of whatever message it is given; the
    // table description plays no part in the copy.
    FriendRow row;
    row.fromPb(task);

    ASSERT_TRUE(row.contains("f_sponsor"));
    // contains is true but the value is invalid: the column exists and has no value.
    EXPECT_FALSE(row.metaData().value("f_sponsor").isValid());
    EXPECT_FALSE(row.contains("f_members"));
    EXPECT_EQ(row.metaData().value("f_task_id").toString(), QStringLiteral("t1"));
}

// toPb matches each column name against the message's field names. Names with no matching field
// are skipped without an error, and the text "12" is converted into the integer f_weight.
TEST(OrmObject, ToPbSetsFieldsByNameAndIgnoresOtherNames)
{
    FriendRow row;
    row.setValue("f_uin", QVariant(uint(4294967295u)));
    row.setValue("f_name", QStringLiteral("O'Brien"));
    row.setValue("f_weight", QStringLiteral("12"));
    row.setValue("group_id", 3);           // no such field
    // An invalid value under a name that is not a field is skipped like any other unknown name and
    // does not stop the copy.
    row.setValue("f_sponsor", QVariant()); // not a field of this message either

    pb_user_t_friend entry;
    row.toPb(entry);

    EXPECT_EQ(entry.f_uin(), 4294967295u);
    EXPECT_EQ(entry.f_name(), "O'Brien");
    EXPECT_EQ(entry.f_weight(), 12);
    // A field that no column names stays unset.
    EXPECT_FALSE(entry.has_f_phone());
}

// Every scalar type goes through the copy: 64-bit extremes, a float that stays a float, bytes
// turned into hex text, an enum and a sub-message that become null, and a repeated field that is
// dropped.
TEST(OrmObject, EveryValueTypeSurvivesTheRoundTrip)
{
    AllTypesMessage types;
    auto source = types.make();
    const auto* reflection = source->GetReflection();
    reflection->SetInt32(source.get(), types.field(*source, "i32"), -5);
    reflection->SetInt64(source.get(), types.field(*source, "i64"), -9000000000LL);
    reflection->SetUInt32(source.get(), types.field(*source, "u32"), 4000000000u);
    // This is the largest uint64; a signed conversion anywhere on the way would turn it negative.
    reflection->SetUInt64(source.get(), types.field(*source, "u64"), 18446744073709551615ull);
    reflection->SetDouble(source.get(), types.field(*source, "dbl"), 2.5);
    reflection->SetFloat(source.get(), types.field(*source, "flt"), 1.25f);
    reflection->SetBool(source.get(), types.field(*source, "flag"), true);
    // A text keeps every byte, an embedded NUL included.
    const std::string text("caf\xc3\xa9\0after", 11);
    reflection->SetString(source.get(), types.field(*source, "text"), text);
    // These are three raw bytes, the first a zero; fromPb turns them into the text checked below,
    // two lowercase hex digits per byte.
    reflection->SetString(source.get(), types.field(*source, "raw"), std::string("\x00\xff\x10", 3));
    reflection->SetEnumValue(source.get(), types.field(*source, "kind"), 1);
    // MutableMessage marks the empty sub-message as present without giving it any field.
    reflection->MutableMessage(source.get(), types.field(*source, "inner"));
    reflection->AddInt32(source.get(), types.field(*source, "many"), 1);

    FriendRow row;
    row.fromPb(*source);
    const ORMColumnMap& map = row.metaData();
    EXPECT_EQ(map.value("i64").toLongLong(), -9000000000LL);
    EXPECT_EQ(map.value("u64").toULongLong(), 18446744073709551615ull);
    // The float field keeps the Float type instead of being widened to Double.
    EXPECT_EQ(map.value("flt").userType(), int(QMetaType::Float));
    EXPECT_EQ(map.value("raw").toString(), QStringLiteral("00ff10"));
    EXPECT_EQ(map.value("text").toString(), QString::fromUtf8(text.data(), int(text.size())));
    EXPECT_FALSE(map.value("kind").isValid());
    EXPECT_FALSE(map.value("inner").isValid());
    EXPECT_FALSE(map.contains("many"));

    auto copy = types.make();
    // toPb writes into a fresh message; the comparison below holds only if every scalar, the hex
    // text decoded back to bytes included, comes back with its value.
    row.toPb(*copy);
    // Enum and message fields are not written back; everything else is equal.
    reflection->ClearField(source.get(), types.field(*source, "kind"));
    reflection->ClearField(source.get(), types.field(*source, "inner"));
    reflection->ClearField(source.get(), types.field(*source, "many"));
    // Serialized output differs if either presence or value differs, so one comparison checks both
    // for every field.
    EXPECT_EQ(copy->SerializeAsString(), source->SerializeAsString());
}

// "xyz" is not hex, so toPb leaves the bytes field unset instead of writing an empty or partial
// value.
TEST(OrmObject, BytesFieldWithoutHexTextStaysUnset)
{
    AllTypesMessage types;
    auto message = types.make();
    FriendRow row;
    row.setValue("raw", QStringLiteral("xyz"));
    row.toPb(*message);
    EXPECT_FALSE(message->GetReflection()->HasField(*message, types.field(*message, "raw")));
}

// Accepted forms are a space or a T between the date and the time, surrounding blanks,
// milliseconds, a date alone, and a date with only the hour. A year and month alone, or an empty
// text, do not parse.
TEST(OrmObject, DateTimeGetterParsesStoredText)
{
    const QDateTime fallback(QDate(1999, 1, 1), QTime(1, 2, 3));
    struct Case {
        const char* text;
        QDateTime expected; // invalid: the default is returned and the text kept
    };
    const Case cases[] = {
        {"2016-03-05 08:04:09", QDateTime(QDate(2016, 3, 5), QTime(8, 4, 9))},
        {" 2016-03-05T08:04:09.007 ", QDateTime(QDate(2016, 3, 5), QTime(8, 4, 9, 7))},
        {"2016-03-05", QDateTime(QDate(2016, 3, 5), QTime(0, 0))},
        {"2016-03-05 08", QDateTime(QDate(2016, 3, 5), QTime(8, 0))},
        {"2016-03", QDateTime()},
        {"", QDateTime()},
    };
    // Each case uses a fresh row, so a value parsed in one case cannot carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FriendRow row;
        row.setValue("create_time", QString::fromLatin1(c.text));
        // When the parse succeeds, the getter also stores the QDateTime back into the map, which
        // is why the column's type is checked next.
        const QDateTime read = row.getValue_T<QDateTime>("create_time", fallback);
        if (c.expected.isValid()) {
            EXPECT_EQ(read, c.expected);
            EXPECT_EQ(row.metaData().value("create_time").userType(), int(QMetaType::QDateTime));
        } else {
            // When the parse fails, the fallback comes back and the stored text stays as it was.
            EXPECT_EQ(read, fallback);
            EXPECT_EQ(row.metaData().value("create_time").toString(), QString::fromLatin1(c.text));
        }
    }
    // With no column at all, the fallback is returned as well.
    FriendRow empty;
    EXPECT_EQ(empty.getValue_T<QDateTime>("create_time", fallback), fallback);
}

// metaDataClone returns a generic copy with the same table, keys and query fields but a map of its
// own, so a write to the clone leaves the source untouched.
TEST(OrmObject, CloneIsAnIndependentGenericCopy)
{
    FriendRow row;
    row.setValue("f_uin", QStringLiteral("12"));
    // The caller owns the clone and must call release on it.
    IORMObject_R* clone = row.metaDataClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->relativeTable(), "tb_users");
    EXPECT_EQ(clone->primaryKeys(), row.primaryKeys());
    EXPECT_EQ(clone->queryFields(), row.queryFields());
    clone->setValue("f_uin", QStringLiteral("13"));
    EXPECT_EQ(row.metaData().value("f_uin").toString(), QStringLiteral("12"));
    // getValue returns false for an absent column and leaves the out value as it was, still 5
    // here.
    QVariant missing(5);
    EXPECT_FALSE(clone->getValue("f_name", missing));
    EXPECT_EQ(missing.toInt(), 5);
    clone->release();
}

// ORMObjectToFile writes the table name, keys, query fields and values as JSON. FileToORMObject
// reads them into a new object that the caller must release.
TEST(OrmObject, JsonRowFileRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("row.json");
    // The arguments are the table, the primary keys and the query fields, in that order.
    BaseImpl<CommonORMObject> row("tb_task_members", {"f_task_id", "user_id"}, {"user_id"});
    row.setValue("f_task_id", QStringLiteral("t1"));
    row.setValue("user_id", 42);
    ASSERT_TRUE(ORMObjectToFile(&row, path));

    IORMObject_R* read = FileToORMObject(path);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->relativeTable(), "tb_task_members");
    EXPECT_EQ(read->primaryKeys(), (QStringList{"f_task_id", "user_id"}));
    EXPECT_EQ(read->queryFields(), QStringList{"user_id"});
    EXPECT_EQ(read->metaData().value("user_id").toInt(), 42);
    read->release();

    // Writing fails when the target directory does not exist, and reading a file that is not there
    // yields null.
    EXPECT_FALSE(ORMObjectToFile(&row, dir.filePath("missing/row.json")));
    EXPECT_EQ(FileToORMObject(dir.filePath("absent.json")), nullptr);
}

// Each JSON text is either refused, which gives null, or accepted; an accepted one here always
// ends up with exactly one primary key whose name is empty.
TEST(OrmObject, JsonRowFileEdgeCases)
{
    QTemporaryDir dir;
    struct Case {
        const char* json;
        bool accepted;
    };
    const Case cases[] = {
        // Not JSON: an empty description with one empty key and field name.
        {"not json", true},
        {R"({"RelativeTable":"tb_users","PrimaryKeys":"","QueryFields":"f_uin"})", true},
        // Names reach the SQL text unquoted, so anything but an identifier is refused.
        {R"({"RelativeTable":"tb_users; drop table tb_users","PrimaryKeys":"f_uin"})", false},
        {R"({"RelativeTable":"tb_users","PrimaryKeys":"f_uin","QueryFields":"f_uin,1=1 or 1"})", false},
        {R"({"RelativeTable":"tb_users","CoreData":{"f_uin) values(1);--":1}})", false},
    };
    // Every case reuses one path and truncates it, so no text from the previous case is left in
    // the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const QString path = dir.filePath("row.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.json);
        file.close();
        IORMObject_R* read = FileToORMObject(path);
        EXPECT_EQ(read != nullptr, c.accepted);
        if (read) {
            // An empty PrimaryKeys text still makes a one-element list, holding a single empty
            // name.
            EXPECT_EQ(read->primaryKeys().size(), 1);
            EXPECT_TRUE(read->primaryKeys().first().isEmpty());
            read->release();
        }
    }
}
