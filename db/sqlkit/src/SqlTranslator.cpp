/*
 * Turns select, delete, update and procedure descriptions into statement text, in the SqlFormatter
 * buffer it derives from. Each statement operator writes its keywords and clauses in a fixed order
 * and skips any clause whose getter returns null. Filters, values and nested selects write
 * themselves back into this same translator through their Put methods, so a whole statement ends
 * up in one buffer. Create and Release pair heap allocation with deletion.
 */
#include "SqlData.h"
#include "SqlFormatter.h"
#include "SqlKeywords.h"

namespace ostrel {

SqlTranslator::SqlTranslator(int initialCapacity) : SqlFormatter(initialCapacity) {}

SqlTranslator::~SqlTranslator() = default;

// Callers pair this with Release, which deletes the object.
SqlTranslator* SqlTranslator::Create(int initialCapacity)
{
    return new SqlTranslator(initialCapacity);
}

void SqlTranslator::Release(SqlTranslator* translator)
{
    delete translator;
}

SqlFormatter& SqlTranslator::operator<<(const DateTime& value)
{
    *this << '\'';
    // Dates are written as the WriteDateTimeText form wrapped in single quotes.
    WriteDateTimeText(*this, value);
    return *this << '\'';
}

void SqlTranslator::putNames(const StringList& names)
{
    bool first = true;
    for (const std::string& name : names) {
        if (!first)
            *this << ',';
        first = false;
        PutName(name.c_str());
    }
}

SqlFormatter& SqlTranslator::PutTable(const TableInfo& table)
{
    PutName(table.name.c_str());
    // The As keyword and the alias follow only when the alias is non-empty.
    if (!table.alias.empty())
        *this << Keyword::As << table.alias;
    return *this;
}

SqlTranslator& SqlTranslator::Table(const ISqlTableData& tables)
{
    bool first = true;
    for (const TableInfo& table : tables.GetTables()) {
        if (!first)
            *this << ',';
        first = false;
        PutTable(table);
    }
    return *this;
}

SqlFormatter& SqlTranslator::operator<<(const ISelectSqlData* select)
{
    *this << Keyword::Select;
    // An empty field list selects every column with '*'.
    if (select->GetFields().empty())
        *this << '*';
    else
        putNames(select->GetFields());
    *this << Keyword::From;
    // The From keyword is written even when no table is set.
    if (const ISqlTableData* tables = select->GetTable())
        Table(*tables);
    if (const ISqlFilter* filter = select->GetFilter()) {
        *this << Keyword::Where;
        filter->Put(*this);
    }
    if (const StringList* groupBy = select->GetGroupBy()) {
        *this << Keyword::GroupBy;
        putNames(*groupBy);
    }
    if (const OrderList* orders = select->GetOrders())
        *this << orders;
    if (const LimitInfo* limit = select->GetLimit())
        *this << limit;
    // A union's select is written by this same operator, so chained unions nest recursively.
    if (const UnionInfo* unionInfo = select->GetUnion())
        *this << unionInfo;
    return *this;
}

SqlTranslator& SqlTranslator::operator<<(const OrderList* orders)
{
    *this << Keyword::OrderBy;
    bool firstEntry = true;
    for (const OneOrderInfo& entry : *orders) {
        if (!firstEntry)
            *this << ',';
        firstEntry = false;
        bool firstField = true;
        for (const std::string& field : entry.fields) {
            if (!firstField)
                *this << ',';
            firstField = false;
            PutName(field.c_str());
            // The Desc keyword follows every field of a descending entry; ascending entries get no
            // keyword.
            if (!entry.ascending)
                *this << Keyword::Desc;
        }
    }
    return *this;
}

SqlTranslator& SqlTranslator::operator<<(const LimitInfo* limit)
{
    *this << Keyword::Limit;
    // A nonzero offset uses the two-number form: offset 20 with count 10 gives 20,10.
    if (limit->offset != 0)
        *this << limit->offset << ',';
    *this << limit->count;
    return *this;
}

SqlTranslator& SqlTranslator::operator<<(const UnionInfo* unionInfo)
{
    *this << Keyword::Union;
    if (unionInfo->all)
        *this << Keyword::All;
    if (unionInfo->select)
        *this << static_cast<const ISelectSqlData*>(unionInfo->select);
    return *this;
}

SqlTranslator& SqlTranslator::operator<<(const IDeleteSqlData* del)
{
    *this << Keyword::DeleteFrom;
    if (const ISqlTableData* tables = del->GetTable())
        Table(*tables);
    if (const ISqlFilter* filter = del->GetFilter()) {
        *this << Keyword::Where;
        filter->Put(*this);
    }
    if (const OrderList* orders = del->GetOrders())
        *this << orders;
    if (const LimitInfo* limit = del->GetLimit())
        *this << limit;
    return *this;
}

SqlTranslator& SqlTranslator::operator<<(const IUpdateSqlData* update)
{
    *this << Keyword::Update;
    if (const ISqlTableData* tables = update->GetTable())
        Table(*tables);
    *this << Keyword::Set;
    bool first = true;
    for (const DBAutoPtr<ISqlFilter>& item : update->GetSets()) {
        if (!first)
            *this << ',';
        first = false;
        // Each assignment is a filter that writes itself; a null entry leaves an empty slot
        // between commas.
        if (item)
            item->Put(*this);
    }
    if (const ISqlFilter* filter = update->GetFilter()) {
        *this << Keyword::Where;
        filter->Put(*this);
    }
    return *this;
}

SqlTranslator& SqlTranslator::operator<<(const IProcedureData* procedure)
{
    *this << Keyword::Call << procedure->GetName() << '(';
    bool first = true;
    for (const IVarValue* argument : procedure->GetArgs()) {
        if (!first)
            *this << ',';
        first = false;
        // A null argument likewise leaves an empty slot between commas.
        if (argument)
            argument->Put(*this);
    }
    *this << ')';
    return *this;
}

} // namespace ostrel
