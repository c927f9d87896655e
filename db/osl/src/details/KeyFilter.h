#pragma once

namespace ostrel {

class IORMObejct;
class SqlFilter;

namespace details {

// Builds "key1=v1 and key2=v2 ..." from the object's key columns into filter.
// False, with nothing to run, when a key column is missing, null, or holds a
// value that cannot be compared (lists, maps, unsigned 64-bit numbers beyond
// the signed range, invalid date-times), or when there is no key column: a key
// that adds no condition would turn a select or delete into one over every row.
bool buildKeyFilter(const IORMObejct& object, SqlFilter& filter);

} // namespace details
} // namespace ostrel
