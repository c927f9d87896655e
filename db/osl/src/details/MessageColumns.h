#pragma once

#include "ORMObject.h"

#include <functional>

namespace ostrel {
namespace details {

// Copies the set, non-repeated fields of a message into columns of the same
// names, handing each (name, value) to store in declaration order. Enum and
// embedded-message fields give a null variant; bytes become lowercase hex text.
void messageToColumns(const google::protobuf::Message& message,
                      const std::function<void(const QString&, const QVariant&)>& store);

// Sets each non-repeated message field whose name is a key of the map from that
// key's value; other keys, enum and message fields are skipped. Bytes fields
// take hex text (the form messageToColumns writes).
void columnsToMessage(const ORMColumnMap& columns, google::protobuf::Message& message);

} // namespace details
} // namespace ostrel
