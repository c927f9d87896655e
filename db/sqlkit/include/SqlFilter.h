#pragma once

// Where-conditions as a tree of ISqlFilter objects that write themselves into
// SQL text. Values are written as literals (texts quoted, inner quotes doubled).

#include "DBAutoPtr.h"
#include "ISqlFilter.h"
#include "SqlKitGlobal.h"
#include "SqlKitTypes.h"

#include <string>
#include <type_traits>
#include <utility>

class QString;

namespace ostrel {

class DBStringArray;
class ISelectSqlData;
class SqlFormatter;
class VarValue;
class VarValueArray;

// What a filter holds; the statement objects take its condition from here.
class SQLKIT_EXPORT SqlFilterImpl
{
public:
    SqlFilterImpl() = default;
    explicit SqlFilterImpl(const char* column) : m_column(column ? column : "") {}

    const DBAutoPtr<ISqlFilter>& Condition() const { return m_condition; }
    void SetCondition(const DBAutoPtr<ISqlFilter>& condition) { m_condition = condition; }
    const std::string& Column() const { return m_column; }
    StringList& NocaseColumns() { return m_nocase; }

    // Marks the comparisons on the nocase columns (walking into lists); the
    // statements call it before they take the condition.
    void ApplyNocase();

private:
    DBAutoPtr<ISqlFilter> m_condition;
    std::string m_column;
    StringList m_nocase;
};

class SQLKIT_EXPORT SqlFilter
{
public:
    SqlFilter();
    explicit SqlFilter(const char* column);
    ~SqlFilter();

    SqlFilter(const SqlFilter&) = delete;
    SqlFilter& operator=(const SqlFilter&) = delete;

    // Each of these replaces the condition, taking the values over.
    SqlFilter& equal(const VarValue& value);
    SqlFilter& operator!=(const VarValue& value);
    SqlFilter& operator<(const VarValue& value);
    SqlFilter& operator<=(const VarValue& value);
    SqlFilter& operator>(const VarValue& value);
    SqlFilter& operator>=(const VarValue& value);
    SqlFilter& between(const VarValue& first, const VarValue& second);
    SqlFilter& in(const VarValueArray& values);
    // The column is in the rows of a sub-select, which is taken over (any
    // statement with release() handing out its ISelectSqlData, i.e. SelectSQL).
    template <class Select,
              class = std::enable_if_t<std::is_convertible<
                  decltype(std::declval<Select&>().release()), ISelectSqlData*>::value>>
    SqlFilter& in(const Select& select)
    {
        return inSelect(const_cast<Select&>(select).release());
    }
    SqlFilter& inSelect(ISelectSqlData* select);
    // column like 'pattern' (the pattern in the local code page; wildcards are
    // the caller's).
    SqlFilter& like(const QString& pattern);
    // The condition becomes `text` itself, written into the SQL unquoted and
    // unchecked. Only for fixed condition text written in the code: never pass
    // anything that comes from a user, a file or the network (use the
    // comparisons, whose values are quoted, for those).
    SqlFilter& str(const QString& text);
    SqlFilter& collateNocase(const DBStringArray& columns);
    SqlFilter& operator&(const SqlFilter& other);
    SqlFilter& operator||(const SqlFilter& other);

    // Writes the condition (nothing when the filter holds none).
    SqlFormatter& Put(SqlFormatter& formatter) const;
    SqlFilterImpl* Impl() const { return m_impl; }

private:
    SqlFilter& compare(const char* op, const VarValue& value);
    SqlFilter& combine(const SqlFilter& other, int kind);

    SqlFilterImpl* m_impl;
};

} // namespace ostrel
