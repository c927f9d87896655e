/*
 * Turns statement data into SQL text and runs it through the connection's ExecuteSQL. Each
 * statement gets a fresh translator from MakeTranslator, held so that it is released through
 * SqlTranslator::Release on every return. Truncating a table is built on Delete, and the table
 * lookup on EnumTables.
 */
#include "DBImpl.h"

#include "AsciiCase.h"
#include "DBProperty.h"
#include "DBStringArray.h"
#include "SqlData.h"
#include "SqlFormatter.h"
#include "SqlKeywords.h"

#include <memory>

namespace ostrel {

namespace {

// The translator's constructor is protected and it is made by Create, so it is freed by the
// matching Release and not by delete.
struct TranslatorRelease
{
    void operator()(SqlTranslator* translator) const { SqlTranslator::Release(translator); }
};
using TranslatorHolder = std::unique_ptr<SqlTranslator, TranslatorRelease>;

constexpr int kInitialTextSize = 256;

// Names are separated by commas with no blanks, and each goes through PutName so that a driver's
// translator can quote the ones its engine reserves.
void putNameList(SqlTranslator& translator, const DBStringArrayImpl& names)
{
    bool first = true;
    for (const std::string& name : names.List()) {
        if (!first)
            translator << ',';
        first = false;
        translator.PutName(name.c_str());
    }
}

} // namespace

DBImpl::DBImpl() = default;

DBImpl::~DBImpl() = default;

void DBImpl::Release()
{
    delete this;
}

int DBImpl::Open(const IProperty* property)
{
    // With no property, the engine type is kept as an empty text.
    m_type = property ? property->GetString(PropertyKey::Type, "") : "";
    return DoOpen(property);
}

int DBImpl::TruncateTable(const char* name)
{
    // A delete with a table and no filter, so every row of the table goes.
    DBAutoPtr<IDeleteSqlData> del = IDeleteSqlData::Create();
    DBAutoPtr<ISqlTableData> table(ISqlTableData::Create());
    table->AddTable(name, nullptr);
    del->SetTable(table);
    return Delete(del.get());
}

int DBImpl::CopyTable(const char* target, const char* source, const DBAutoPtr<ISqlFilter>& filter,
                      const DBStringArrayImpl* targetColumns, const DBStringArrayImpl* sourceColumns)
{
    // Example: target T with columns a,b, source S with columns x,y and a filter gives "insert
    // into T(a,b) select x,y from S Where " followed by the filter's text; without source columns
    // it selects *.
    TranslatorHolder text(MakeTranslator(kInitialTextSize));
    *text << Keyword::InsertInto;
    text->PutName(target);
    if (targetColumns) {
        *text << '(';
        putNameList(*text, *targetColumns);
        *text << ')';
    }
    *text << Keyword::SubSelect;
    if (sourceColumns)
        putNameList(*text, *sourceColumns);
    else
        *text << '*';
    *text << Keyword::From;
    text->PutName(source);
    if (filter) {
        *text << Keyword::Where;
        filter->Put(*text);
    }
    return ExecuteSQL(text->C_Str());
}

int DBImpl::CallProc(const IProcedureData* procedure, RecordImpl*& record)
{
    TranslatorHolder text(MakeTranslator(kInitialTextSize));
    *text << procedure;
    return ExecuteSQL(text->C_Str(), record);
}

int DBImpl::CallProc(const IProcedureData* procedure)
{
    TranslatorHolder text(MakeTranslator(kInitialTextSize));
    *text << procedure;
    return ExecuteSQL(text->C_Str());
}

int DBImpl::Execute(const ISelectSqlData* select, RecordImpl*& record)
{
    TranslatorHolder text(MakeTranslator(kInitialTextSize));
    *text << select;
    // The statement keeps a copy of the text that ran, because the translator's buffer is gone
    // once this method returns.
    select->SetSQL(text->C_Str());
    return ExecuteSQL(text->C_Str(), record);
}

int DBImpl::Delete(const IDeleteSqlData* del)
{
    TranslatorHolder text(MakeTranslator(kInitialTextSize));
    *text << del;
    del->SetSQL(text->C_Str());
    return ExecuteSQL(text->C_Str());
}

int DBImpl::Update(const IUpdateSqlData* update)
{
    TranslatorHolder text(MakeTranslator(kInitialTextSize));
    *text << update;
    update->SetSQL(text->C_Str());
    return ExecuteSQL(text->C_Str());
}

SqlTranslator* DBImpl::MakeTranslator(int initialSize) const
{
    return SqlTranslator::Create(initialSize);
}

int DBImpl::TableExist(const char* name, bool& exists)
{
    DBStringArrayImpl names;
    const int result = EnumTables(names);
    if (result != 0)
        return result;
    // exists is written only after the enumeration succeeded; on an error it keeps the caller's
    // value.
    exists = false;
    for (const std::string& listed : names.List()) {
        if (details::compareNoCase(listed.c_str(), name) == 0) {
            exists = true;
            break;
        }
    }
    return 0;
}

} // namespace ostrel
