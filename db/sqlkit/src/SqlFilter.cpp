/*
 * Builds WHERE conditions as a tree of ISqlFilter nodes and writes them through a SqlFormatter. A
 * SqlFilter made for a column turns each comparison, between, in, like or raw-text call into one
 * condition node, held by its SqlFilterImpl. The & and || operators merge another filter's
 * condition into this one, either growing an existing list of the same kind or wrapping both sides
 * in a new list. Case-insensitive column names travel with the filter, and ApplyNocase pushes them
 * down onto matching pair conditions. Put walks the tree and brackets only lists nested inside a
 * list of the other kind.
 */
#include "SqlFilter.h"

#include "DBStringArray.h"
#include "SqlFormatter.h"
#include "SqlKeywords.h"
#include "VarValue.h"
#include "details/FilterConditions.h"

#include <QString>
#include <QTextCodec>

#include <algorithm>

namespace ostrel {

using namespace details;

// Writes the column, the Between keyword, the first bound, the And keyword and the second bound; a
// missing bound leaves its slot empty.
SqlFormatter& BetweenFilterImpl::Put(SqlFormatter& formatter) const
{
    formatter.PutName(m_column.c_str());
    formatter << Keyword::Between;
    if (m_first)
        m_first->Put(formatter);
    formatter << Keyword::And;
    if (m_second)
        m_second->Put(formatter);
    return formatter;
}

SqlFormatter& InFilterImpl::Put(SqlFormatter& formatter) const
{
    formatter.PutName(m_column.c_str());
    formatter << Keyword::In << '(';
    // A subselect takes precedence over a value list; with neither set, the brackets stay empty.
    if (m_select) {
        formatter.Put(*m_select);
    } else if (m_values) {
        bool first = true;
        for (const DBAutoPtr<IVarValue>& value : m_values->Values()) {
            if (!first)
                formatter << ',';
            first = false;
            if (value)
                value->Put(formatter);
        }
    }
    return formatter << ')';
}

SqlFormatter& CombinFilterImpl::Put(SqlFormatter& formatter) const
{
    // Example: an and-list [a, or-list [b, c]] writes a, then the And keyword, then b Or c inside
    // brackets, because the or-list is the other kind.
    const char* join = m_kind == FilterAndList ? Keyword::And : Keyword::Or;
    const int otherKind = m_kind == FilterAndList ? FilterOrList : FilterAndList;
    bool first = true;
    for (const DBAutoPtr<ISqlFilter>& member : m_members) {
        if (!first)
            formatter << join;
        first = false;
        // Only a list of the other kind needs brackets.
        const bool bracket = member->GetKind() == otherKind;
        if (bracket)
            formatter << '(';
        member->Put(formatter);
        if (bracket)
            formatter << ')';
    }
    return formatter;
}

namespace {

// Whether `condition` is `target` or holds it somewhere below.
bool contains(const ISqlFilter* condition, const ISqlFilter* target)
{
    if (condition == target)
        return true;
    // Only combined lists are searched; every other condition kind is a leaf.
    if (const auto* list = dynamic_cast<const CombinFilterImpl*>(condition)) {
        for (const DBAutoPtr<ISqlFilter>& member : list->Members())
            if (contains(member.get(), target))
                return true;
    }
    return false;
}

// Sets nocase on each pair condition below whose field is in columns; between, in and text
// conditions are left unchanged.
void markNocase(ISqlFilter* condition, const StringList& columns)
{
    if (auto* list = dynamic_cast<CombinFilterImpl*>(condition)) {
        for (const DBAutoPtr<ISqlFilter>& member : list->Members())
            markNocase(member.get(), columns);
    } else if (auto* pair = dynamic_cast<PairFilterImpl*>(condition)) {
        PairFilterData& data = pair->Pair();
        if (std::find(columns.begin(), columns.end(), data.field) != columns.end())
            data.nocase = true;
    }
}

} // namespace

void SqlFilterImpl::ApplyNocase()
{
    // Does nothing until collateNocase has supplied columns and a condition has been set.
    if (!m_nocase.empty() && m_condition)
        markNocase(m_condition.get(), m_nocase);
}

SqlFilter::SqlFilter() : m_impl(new SqlFilterImpl()) {}

SqlFilter::SqlFilter(const char* column) : m_impl(new SqlFilterImpl(column)) {}

SqlFilter::~SqlFilter()
{
    delete m_impl;
}

SqlFilter& SqlFilter::compare(const char* op, const VarValue& value)
{
    // Release takes the impl out of the VarValue, so the condition owns it and value is left
    // empty.
    m_impl->SetCondition(DBAutoPtr<ISqlFilter>(new PairFilterImpl(m_impl->Column(), op, value.Release())));
    return *this;
}

SqlFilter& SqlFilter::equal(const VarValue& value) { return compare("=", value); }
SqlFilter& SqlFilter::operator!=(const VarValue& value) { return compare("!=", value); }
SqlFilter& SqlFilter::operator<(const VarValue& value) { return compare("<", value); }
SqlFilter& SqlFilter::operator<=(const VarValue& value) { return compare("<=", value); }
SqlFilter& SqlFilter::operator>(const VarValue& value) { return compare(">", value); }
SqlFilter& SqlFilter::operator>=(const VarValue& value) { return compare(">=", value); }

SqlFilter& SqlFilter::between(const VarValue& first, const VarValue& second)
{
    m_impl->SetCondition(DBAutoPtr<ISqlFilter>(
        new BetweenFilterImpl(m_impl->Column(), first.Release(), second.Release())));
    return *this;
}

SqlFilter& SqlFilter::in(const VarValueArray& values)
{
    m_impl->SetCondition(DBAutoPtr<ISqlFilter>(new InFilterImpl(m_impl->Column(), values.release())));
    return *this;
}

SqlFilter& SqlFilter::inSelect(ISelectSqlData* select)
{
    m_impl->SetCondition(DBAutoPtr<ISqlFilter>(new InFilterImpl(m_impl->Column(), select)));
    return *this;
}

SqlFilter& SqlFilter::like(const QString& pattern)
{
    // The pattern is turned into the locale's byte encoding and stored as text, then written with
    // the Like keyword as the operator.
    const QByteArray local = QTextCodec::codecForLocale()->fromUnicode(pattern);
    return compare(Keyword::Like, VarValue(local.constData()));
}

SqlFilter& SqlFilter::str(const QString& text)
{
    // The text is converted to UTF-8 and later written verbatim, with no quoting.
    m_impl->SetCondition(DBAutoPtr<ISqlFilter>(new StringFilterImpl(text.toUtf8().toStdString())));
    return *this;
}

SqlFilter& SqlFilter::collateNocase(const DBStringArray& columns)
{
    // Replaces any column list set earlier instead of adding to it.
    m_impl->NocaseColumns() = columns.Impl()->List();
    return *this;
}

SqlFilter& SqlFilter::combine(const SqlFilter& other, int kind)
{
    SqlFilterImpl* right = other.m_impl;
    // The right filter's columns become this filter's list, and the right filter gets this
    // filter's former list in exchange; an empty right list leaves both unchanged.
    if (!right->NocaseColumns().empty())
        std::swap(m_impl->NocaseColumns(), right->NocaseColumns());

    // Example: a & b gives an and-list [a, b]; a further & c appends c, giving [a, b, c]; a later
    // || d builds a new or-list [[a, b, c], d].
    const DBAutoPtr<ISqlFilter>& left = m_impl->Condition();
    const DBAutoPtr<ISqlFilter>& added = right->Condition();
    // Appending to the left list is only safe when the right condition does
    // not hold that list already (else the list would contain itself).
    if (left && left->GetKind() == kind && !(added && contains(added.get(), left.get()))) {
        // If the left condition has the requested kind but is not a list, control falls through
        // and wraps it in a new list.
        if (auto* list = dynamic_cast<CombinFilterImpl*>(left.get())) {
            if (added)
                list->Add(added);
            return *this;
        }
    }
    auto* list = new CombinFilterImpl(kind);
    DBAutoPtr<ISqlFilter> combined(list);
    if (left)
        list->Add(left);
    if (added)
        list->Add(added);
    m_impl->SetCondition(combined);
    return *this;
}

SqlFilter& SqlFilter::operator&(const SqlFilter& other)
{
    return combine(other, FilterAndList);
}

SqlFilter& SqlFilter::operator||(const SqlFilter& other)
{
    return combine(other, FilterOrList);
}

SqlFormatter& SqlFilter::Put(SqlFormatter& formatter) const
{
    // With no condition set, nothing is written.
    if (const ISqlFilter* condition = m_impl->Condition().get())
        condition->Put(formatter);
    return formatter;
}

} // namespace ostrel
