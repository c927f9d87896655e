/*
 * Implements the statement data objects (table lists, select, delete, update, insert-or-replace
 * and procedure call) that the translator reads to write SQL. Setters store parts as they come,
 * and order lists, limits and unions are created only on first use, so the getters return null for
 * parts never set. The insert-or-replace data keeps field names, one value object per field made
 * by a replaceable factory, and a name index over those values, all aligned by position. Each
 * object frees itself through Release.
 */
#include "SqlData.h"

#include "AsciiCase.h"
#include "SqlFormatter.h"

#include <map>
#include <memory>

namespace ostrel {

// The base writes nothing and returns the formatter unchanged.
SqlFormatter& IWriteVarValue::Put(SqlFormatter& formatter) const
{
    return formatter;
}

const VarData& IVarForIRSql::GetVar() const
{
    // Value objects that cannot expose their stored value throw DB_Not_Implement here;
    // SetValueFactory relies on GetVar to carry values over.
    throw DB_Not_Implement;
}

SqlFormatter& IVarValueAdapter::Put(SqlFormatter& formatter) const
{
    // The value is written as a literal chosen by its type code through WriteLiteral.
    return WriteLiteral(formatter, m_data);
}

namespace {

// Order entries and limits are absent until first set.
void appendOrder(std::unique_ptr<OrderList>& orders, const StringList& fields, bool ascending)
{
    if (!orders)
        orders = std::make_unique<OrderList>();
    // Each call adds a separate entry, so AddOrder({"a"}, true) followed by AddOrder({"b"}, false)
    // keeps two entries in that order.
    orders->push_back(OneOrderInfo{ascending, fields});
}

void setLimit(std::unique_ptr<LimitInfo>& limit, int count, int offset)
{
    if (!limit)
        limit = std::make_unique<LimitInfo>();
    // A second call overwrites the count and offset of the same limit.
    limit->count = count;
    limit->offset = offset;
}

class SqlTableDataImpl final : public ISqlTableData
{
public:
    void AddTable(const char* name, const char* alias) override
    {
        // A null alias is stored as empty, the form the translator reads as no alias.
        m_tables.push_back(TableInfo{name, alias ? alias : ""});
    }
    void SetAlias(const char* alias) override
    {
        // The alias and name setters act on the first table only; with no tables, SetAlias does
        // nothing while SetName adds one.
        if (!m_tables.empty())
            m_tables.front().alias = alias ? alias : "";
    }
    void SetName(const char* name) override
    {
        if (m_tables.empty())
            AddTable(name, nullptr);
        else
            m_tables.front().name = name;
    }
    const TableList& GetTables() const override { return m_tables; }
    void Release() override { delete this; }

private:
    TableList m_tables;
};

class SelectSqlDataImpl final : public ISelectSqlData
{
public:
    void Release() override { delete this; }
    void AddField(const char* field) override { m_fields.emplace_back(field); }
    void AddFields(const StringList& fields) override { m_fields.insert(m_fields.end(), fields.begin(), fields.end()); }
    void SetTable(const DBAutoPtr<ISqlTableData>& table) override { m_table = table; }
    void SetFilter(const DBAutoPtr<ISqlFilter>& filter) override { m_filter = filter; }
    void AddOrder(const StringList& fields, bool ascending) override { appendOrder(m_orders, fields, ascending); }
    void SetGroupBy(const StringList& fields) override { m_groupBy = fields; }
    void SetLimit(int count, int offset) override { setLimit(m_limit, count, offset); }
    // The other select is not owned, so it must outlive this one while the text is written; a
    // second call replaces the first.
    void SetUnion(ISelectSqlData* select, bool all) override
    {
        if (!m_union)
            m_union = std::make_unique<UnionInfo>();
        m_union->select = select;
        m_union->all = all;
    }
    const StringList& GetFields() const override { return m_fields; }
    ISqlTableData* GetTable() const override { return m_table.get(); }
    ISqlFilter* GetFilter() const override { return m_filter.get(); }
    const OrderList* GetOrders() const override { return m_orders.get(); }
    const LimitInfo* GetLimit() const override { return m_limit.get(); }
    const UnionInfo* GetUnion() const override { return m_union.get(); }
    // An empty group-by list reads as absent, so SetGroupBy with an empty list clears it.
    const StringList* GetGroupBy() const override { return m_groupBy.empty() ? nullptr : &m_groupBy; }
    // The text is mutable so that it can be recorded on statement data passed around as const; a
    // null text is kept as empty.
    void SetSQL(const char* sql) const override { m_sql = sql ? sql : ""; }
    const char* GetSQL() const override { return m_sql.c_str(); }

private:
    mutable std::string m_sql;
    StringList m_fields;
    DBAutoPtr<ISqlTableData> m_table;
    DBAutoPtr<ISqlFilter> m_filter;
    std::unique_ptr<OrderList> m_orders;
    std::unique_ptr<LimitInfo> m_limit;
    StringList m_groupBy;
    std::unique_ptr<UnionInfo> m_union;
};

class DeleteSqlDataImpl final : public IDeleteSqlData
{
public:
    void SetTable(const DBAutoPtr<ISqlTableData>& table) override { m_table = table; }
    void SetFilter(const DBAutoPtr<ISqlFilter>& filter) override { m_filter = filter; }
    void AddOrder(const StringList& fields, bool ascending) override { appendOrder(m_orders, fields, ascending); }
    // A delete takes a row count only; its offset is always 0.
    void SetLimit(int count) override { setLimit(m_limit, count, 0); }
    ISqlTableData* GetTable() const override { return m_table.get(); }
    ISqlFilter* GetFilter() const override { return m_filter.get(); }
    const OrderList* GetOrders() const override { return m_orders.get(); }
    const LimitInfo* GetLimit() const override { return m_limit.get(); }
    void SetSQL(const char* sql) const override { m_sql = sql ? sql : ""; }
    const char* GetSQL() const override { return m_sql.c_str(); }
    void Release() override { delete this; }

private:
    mutable std::string m_sql;
    DBAutoPtr<ISqlTableData> m_table;
    DBAutoPtr<ISqlFilter> m_filter;
    std::unique_ptr<OrderList> m_orders;
    std::unique_ptr<LimitInfo> m_limit;
};

class UpdateSqlDataImpl final : public IUpdateSqlData
{
public:
    void SetTable(const DBAutoPtr<ISqlTableData>& table) override { m_table = table; }
    void SetFilter(const DBAutoPtr<ISqlFilter>& filter) override { m_filter = filter; }
    // Each set item is appended, and nothing stops the same column from being listed twice.
    void AddSet(const DBAutoPtr<ISqlFilter>& item) override { m_sets.push_back(item); }
    ISqlTableData* GetTable() const override { return m_table.get(); }
    ISqlFilter* GetFilter() const override { return m_filter.get(); }
    const std::vector<DBAutoPtr<ISqlFilter>>& GetSets() const override { return m_sets; }
    void SetSQL(const char* sql) const override { m_sql = sql ? sql : ""; }
    const char* GetSQL() const override { return m_sql.c_str(); }
    void Release() override { delete this; }

private:
    mutable std::string m_sql;
    DBAutoPtr<ISqlTableData> m_table;
    DBAutoPtr<ISqlFilter> m_filter;
    std::vector<DBAutoPtr<ISqlFilter>> m_sets;
};

// The default factory ignores the position and makes a plain value adapter for every field.
DBAutoPtr<IVarForIRSql> makeDefaultValue(int)
{
    return DBAutoPtr<IVarForIRSql>(new IVarValueAdapter());
}

// Copies a value into another value object by its type code.
void copyVar(const VarData& from, IVarForIRSql& to)
{
    // Unset, null and any unknown type code all become null in the copy.
    switch (from.type) {
    case VarInt: to.Set(from.As<int>()); break;
    case VarUInt: to.Set(from.As<unsigned int>()); break;
    case VarULong: to.Set(from.As<unsigned long>()); break;
    case VarDouble: to.Set(from.As<double>()); break;
    case VarFloat: to.Set(from.As<float>()); break;
    case VarText: to.Set(from.text); break;
    case VarInt64: to.Set(from.As<DBInt64>()); break;
    case VarDateTime: to.Set(from.payload.dt); break;
    // A bool is read from the first payload byte alone, because Set(bool) stored it in a zeroed
    // payload.
    case VarBool: to.Set(from.payload.raw[0] != 0); break;
    case VarBinary: to.SetBinary(from.payload.words[0], from.payload.words[1]); break;
    default: to.SetNull(); break;
    }
}

class IRSqlDataImpl final : public IIRSqlData
{
public:
    void SetReplace(bool replace) override { m_replace = replace; }
    bool IsReplace() const override { return m_replace; }
    void SetTable(const DBAutoPtr<ISqlTableData>& table) override { m_table = table; }

    IVarForIRSql& GetValue(int index) override
    {
        // The index is checked against the field count, which always equals the value count; an
        // out-of-range index throws the integer 22.
        if (index < 0 || index >= static_cast<int>(m_fields.size()))
            throw 22;
        return *m_values[static_cast<size_t>(index)];
    }

    IVarForIRSql& GetValue(const char* field) override
    {
        const auto known = m_index.find(field);
        if (known != m_index.end())
            return *known->second;
        // An unknown name is appended with a value made for its new position: with fields a and b,
        // GetValue("c") asks the factory for position 2.
        DBAutoPtr<IVarForIRSql> value = m_factory(static_cast<int>(m_fields.size()));
        m_fields.emplace_back(field);
        m_values.push_back(value);
        m_index.emplace(field, value.get());
        return *value;
    }

    void SetFields(const StringList& fields) override
    {
        // An empty list or the same list keeps the current values; any other list discards every
        // value and makes fresh ones, so values set earlier are lost.
        if (fields.empty() || fields == m_fields)
            return;
        m_values.clear();
        m_index.clear();
        m_fields = fields;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            DBAutoPtr<IVarForIRSql> value = m_factory(static_cast<int>(i));
            m_values.push_back(value);
            // A name listed twice keeps its first position in the index.
            m_index.emplace(m_fields[i], value.get());
        }
    }

    ISqlTableData* GetTable() const override { return m_table.get(); }
    const StringList& GetFields() const override { return m_fields; }
    const std::vector<DBAutoPtr<IVarForIRSql>>& GetValues() const override { return m_values; }

    void SetValueFactory(const IRValueFactory& factory) override
    {
        // The factory is stored first, so GetValue calls for new names made later also use it.
        m_factory = factory;
        for (size_t i = 0; i < m_values.size(); ++i) {
            DBAutoPtr<IVarForIRSql> value = m_factory(static_cast<int>(i));
            // The old content is copied across through GetVar, so the old value type must
            // implement it.
            copyVar(m_values[i]->GetVar(), *value);
            auto entry = m_index.find(m_fields[i]);
            // The index is repointed only where it named this position's old value; for a name
            // listed twice it names the first position, which is updated on that position's turn.
            // The comparison must run before m_values[i] is replaced.
            if (entry != m_index.end() && entry->second == m_values[i].get())
                entry->second = value.get();
            m_values[i] = value;
        }
    }

    void Release() override { delete this; }

private:
    bool m_replace = false;
    DBAutoPtr<ISqlTableData> m_table;
    StringList m_fields;
    std::vector<DBAutoPtr<IVarForIRSql>> m_values;
    std::map<std::string, IVarForIRSql*, details::LessNoCase> m_index;
    IRValueFactory m_factory = makeDefaultValue;
};

class ProcedureDataImpl final : public IProcedureData
{
public:
    void Release() override { delete this; }
    void SetName(const char* name) override { m_name = name; }
    // The argument is taken over and is released together with the procedure.
    void AddArg(IVarValue* argument) override { m_args.push_back(argument); }
    const char* GetName() const override { return m_name.c_str(); }
    const std::vector<IVarValue*>& GetArgs() const override { return m_args; }
    void SetFlag(bool flag) override { m_flag = flag; }
    bool GetFlag() const override { return m_flag; }

protected:
    // Protected so that destruction goes through Release; the procedure owns its arguments and
    // releases each non-null one here.
    ~ProcedureDataImpl() override
    {
        for (IVarValue* argument : m_args)
            if (argument)
                argument->Release();
    }

private:
    bool m_flag = false;
    std::string m_name;
    std::vector<IVarValue*> m_args;
};

} // namespace

// Returns a raw pointer; the caller frees it with Release or hands it to a DBAutoPtr, as
// DBImpl::TruncateTable does.
ISqlTableData* ISqlTableData::Create()
{
    return new SqlTableDataImpl();
}

ISelectSqlData* ISelectSqlData::Create()
{
    return new SelectSqlDataImpl();
}

DBAutoPtr<IDeleteSqlData> IDeleteSqlData::Create()
{
    return DBAutoPtr<IDeleteSqlData>(new DeleteSqlDataImpl());
}

DBAutoPtr<IUpdateSqlData> IUpdateSqlData::Create()
{
    return DBAutoPtr<IUpdateSqlData>(new UpdateSqlDataImpl());
}

DBAutoPtr<IIRSqlData> IIRSqlData::Create()
{
    return DBAutoPtr<IIRSqlData>(new IRSqlDataImpl());
}

IProcedureData* IProcedureData::Create()
{
    return new ProcedureDataImpl();
}

} // namespace ostrel
