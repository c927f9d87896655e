#pragma once

#include "DBAutoPtr.h"
#include "IVarValue.h"
#include "SqlKitGlobal.h"

#include <string>

namespace ostrel {

class SqlFormatter;

// Kinds of where-conditions (ISqlFilter::GetKind).
enum FilterKind {
    FilterAndList = 0,
    FilterOrList = 1,
    FilterSingle = 2,     // range, in-list, raw text
    FilterComparison = 3, // one column compared with one value
};

// One where-condition that writes itself into SQL text.
class SQLKIT_EXPORT ISqlFilter
{
public:
    virtual SqlFormatter& Put(SqlFormatter& formatter) const = 0;
    virtual void Release() = 0;
    virtual int GetKind() const = 0;

protected:
    virtual ~ISqlFilter() = default;
};

// A comparison of one column with one value ("f_uin" "=" 5).
struct PairFilterData
{
    DBAutoPtr<IVarValue> value;
    const char* op = "";
    std::string field;
    bool nocase = false; // compare without regard to case (left to a driver's translator)
};

} // namespace ostrel
