/*
 * Converts between protobuf messages and column maps by reflection. messageToColumns reads each
 * set singular field into a QVariant through fieldValue, and columnsToMessage writes map entries
 * back through the matching setter. Bytes fields travel as hex text both ways, and isHexText
 * checks that text before it is decoded, so bytes read out can be stored back unchanged. Enum and
 * embedded-message fields carry no value in either direction.
 */
#include "details/MessageColumns.h"
#include "details/OslLog.h"

#include <QDebug>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace ostrel {
namespace details {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

namespace {

bool isBytes(const FieldDescriptor* field)
{
    return field->type() == FieldDescriptor::TYPE_BYTES;
}

// The getter is chosen by the field's C++ type, and the result is widened into Qt's int,
// qlonglong, uint or qulonglong variant types.
QVariant fieldValue(const google::protobuf::Message& message, const Reflection* reflection,
                    const FieldDescriptor* field)
{
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return QVariant(int(reflection->GetInt32(message, field)));
    case FieldDescriptor::CPPTYPE_INT64:
        return QVariant(qlonglong(reflection->GetInt64(message, field)));
    case FieldDescriptor::CPPTYPE_UINT32:
        return QVariant(uint(reflection->GetUInt32(message, field)));
    case FieldDescriptor::CPPTYPE_UINT64:
        return QVariant(qulonglong(reflection->GetUInt64(message, field)));
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return QVariant(reflection->GetDouble(message, field));
    case FieldDescriptor::CPPTYPE_FLOAT:
        return QVariant(reflection->GetFloat(message, field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return QVariant(reflection->GetBool(message, field));
    case FieldDescriptor::CPPTYPE_STRING: {
        const std::string bytes = reflection->GetString(message, field);
        const QByteArray raw(bytes.data(), int(bytes.size()));
        // Bytes become lowercase hex, two characters per byte: the bytes 0x0A 0xFF give the text
        // "0aff".
        if (isBytes(field))
            return QVariant(QString::fromLatin1(raw.toHex()));
        // With its size: from a QByteArray alone the toolkit stops at a NUL.
        return QVariant(QString::fromUtf8(raw.constData(), raw.size()));
    }
    case FieldDescriptor::CPPTYPE_ENUM:
    case FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
    return QVariant();
}

bool isHexText(const QByteArray& text)
{
    // An odd length cannot be whole bytes: "abc" is refused, while "abcd" gives two bytes.
    if (text.size() % 2 != 0)
        return false;
    for (char c : text) {
        // Both letter cases pass, so "AB" and "ab" decode to the same byte.
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit)
            return false;
    }
    return true;
}

} // namespace

void messageToColumns(const google::protobuf::Message& message,
                      const std::function<void(const QString&, const QVariant&)>& store)
{
    const Descriptor* descriptor = message.GetDescriptor();
    const Reflection* reflection = message.GetReflection();
    // A message without a descriptor or reflection yields no columns rather than an error.
    if (!descriptor || !reflection)
        return;
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        // A null field ends the walk, so the fields after it are not visited.
        if (!field)
            break;
        // Repeated fields have no single column value. For a field without explicit presence,
        // HasField is false at its default, so a zero or empty value is not stored.
        if (field->is_repeated() || !reflection->HasField(message, field))
            continue;
        // Columns arrive in field declaration order, not field-number order.
        store(QString::fromStdString(field->name()), fieldValue(message, reflection, field));
    }
}

void columnsToMessage(const ORMColumnMap& columns, google::protobuf::Message& message)
{
    const Descriptor* descriptor = message.GetDescriptor();
    const Reflection* reflection = message.GetReflection();
    if (!descriptor || !reflection)
        return;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        // The lookup is by exact field name, so a column key that differs only in case finds no
        // field and is skipped.
        const FieldDescriptor* field = descriptor->FindFieldByName(it.key().toStdString());
        if (!field || field->is_repeated())
            continue;
        // Conversion uses QVariant's to* calls: a value that does not convert sets the field to 0,
        // false or empty text rather than leaving it unset.
        const QVariant& value = it.value();
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            reflection->SetInt32(&message, field, value.toInt());
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            reflection->SetInt64(&message, field, value.toLongLong());
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            reflection->SetUInt32(&message, field, value.toUInt());
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            reflection->SetUInt64(&message, field, value.toULongLong());
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            reflection->SetDouble(&message, field, value.toDouble());
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            reflection->SetFloat(&message, field, value.toFloat());
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            reflection->SetBool(&message, field, value.toBool());
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            if (isBytes(field)) {
                // toLatin1 keeps each hex digit as one byte; a character outside Latin-1 becomes
                // '?' and so fails the check.
                const QByteArray hex = value.toString().toLatin1();
                if (!isHexText(hex)) {
                    qCDebug(lcOsl, "columnsToMessage: column %s is not hex text, field %s left unset",
                           qUtf8Printable(it.key()), field->full_name().c_str());
                    // The field keeps whatever value it had, and the remaining columns are still
                    // applied.
                    break;
                }
                const QByteArray raw = QByteArray::fromHex(hex);
                // The explicit size keeps any NUL bytes in the decoded data.
                reflection->SetString(&message, field, std::string(raw.constData(), size_t(raw.size())));
            } else {
                // Text is stored as UTF-8.
                reflection->SetString(&message, field, value.toString().toStdString());
            }
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;
        }
    }
}

} // namespace details
} // namespace ostrel
