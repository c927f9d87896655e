#pragma once

#include "SqlFormatter.h"

namespace ostrel {
namespace sqlite {

// The system's dialect, with the names SQLite reserves (a column called
// "desc", for one) put in double quotes. Every other text is unchanged.
class SqliteTranslator final : public SqlTranslator
{
public:
    static SqliteTranslator* Create(int initialCapacity) { return new SqliteTranslator(initialCapacity); }

    SqlFormatter& PutName(const char* name) override;

private:
    explicit SqliteTranslator(int initialCapacity) : SqlTranslator(initialCapacity) {}
};

} // namespace sqlite
} // namespace ostrel
