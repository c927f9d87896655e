/*
 * Defines the ISqlFilter nodes a SqlFilter builds. The leaf conditions are a comparison, a between
 * range, an in list or subselect, and fixed text; a list node joins its members with And or Or.
 * Each node owns what it is given through DBAutoPtr and deletes itself in Release. GetKind drives
 * both bracket placement and list merging: pair conditions report FilterComparison, the other
 * leaves report FilterSingle, and a list reports the kind it was made with.
 */
#pragma once

// The conditions a SqlFilter builds.

#include "ISqlFilter.h"
#include "SqlData.h"
#include "SqlFormatter.h"
#include "VarValue.h"

#include <string>
#include <vector>

namespace ostrel {
namespace details {

// column op value; its PairFilterData is written by the formatter.
class PairFilterImpl final : public ISqlFilter
{
public:
    // Takes ownership of value, which may be null; the pair's nocase flag is set later through
    // Pair.
    PairFilterImpl(const std::string& column, const char* op, IVarValue* value)
    {
        m_pair.field = column;
        m_pair.op = op;
        m_pair.value = DBAutoPtr<IVarValue>(value);
    }

    SqlFormatter& Put(SqlFormatter& formatter) const override { return formatter << m_pair; }
    void Release() override { delete this; }
    int GetKind() const override { return FilterComparison; }

    // Gives writable access so nocase can be marked after the condition is built.
    PairFilterData& Pair() { return m_pair; }

private:
    PairFilterData m_pair;
};

class BetweenFilterImpl final : public ISqlFilter
{
public:
    // Either bound may be null, in which case Put leaves its slot empty.
    BetweenFilterImpl(const std::string& column, IVarValue* first, IVarValue* second)
        : m_first(first), m_second(second), m_column(column)
    {
    }

    SqlFormatter& Put(SqlFormatter& formatter) const override;
    void Release() override { delete this; }
    int GetKind() const override { return FilterSingle; }

private:
    DBAutoPtr<IVarValue> m_first;
    DBAutoPtr<IVarValue> m_second;
    std::string m_column;
};

class InFilterImpl final : public ISqlFilter
{
public:
    // Each constructor fills only one of m_values and m_select, and the other stays empty.
    InFilterImpl(const std::string& column, VarValueArrayImpl* values) : m_values(values), m_column(column) {}
    InFilterImpl(const std::string& column, ISelectSqlData* select) : m_select(select), m_column(column) {}

    SqlFormatter& Put(SqlFormatter& formatter) const override;
    void Release() override { delete this; }
    int GetKind() const override { return FilterSingle; }

private:
    DBAutoPtr<VarValueArrayImpl> m_values;
    DBAutoPtr<ISelectSqlData> m_select;
    std::string m_column;
};

// Fixed condition text, written as it is.
class StringFilterImpl final : public ISqlFilter
{
public:
    explicit StringFilterImpl(std::string text) : m_text(std::move(text)) {}

    SqlFormatter& Put(SqlFormatter& formatter) const override { return formatter << m_text; }
    void Release() override { delete this; }
    int GetKind() const override { return FilterSingle; }

private:
    std::string m_text;
};

// An "and" or "or" list of conditions.
class CombinFilterImpl final : public ISqlFilter
{
public:
    // Put treats any kind other than FilterAndList as an Or list.
    explicit CombinFilterImpl(int kind) : m_kind(kind) {}

    SqlFormatter& Put(SqlFormatter& formatter) const override;
    void Release() override { delete this; }
    int GetKind() const override { return m_kind; }

    // Members are written in the order they are added.
    void Add(const DBAutoPtr<ISqlFilter>& member) { m_members.push_back(member); }
    const std::vector<DBAutoPtr<ISqlFilter>>& Members() const { return m_members; }

private:
    std::vector<DBAutoPtr<ISqlFilter>> m_members;
    int m_kind;
};

} // namespace details
} // namespace ostrel
