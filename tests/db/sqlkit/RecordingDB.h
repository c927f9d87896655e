/*
 * A DBImpl whose two ExecuteSQL overloads run nothing: each appends its SQL text to texts and
 * returns the preset result, so tests can compare the exact statements the base class builds.
 * EnumTables reports the names in tables and returns enumResult, and DoOpen keeps the property
 * pointer and returns openResult. Close, BeginTrans, RollBack and CommitTrans return 0, and
 * GetLastErr gives an empty string. CreateIRSQL gives null. The constructor is protected, so
 * instances come from Create and end through Release, which RecordingDBRelease calls for smart
 * pointers.
 */
#pragma once

// A connection object that runs nothing: it keeps the SQL text it is handed,
// so the base operations of DBImpl can be checked byte for byte.
#include "DBImpl.h"
#include "DBProperty.h"
#include "DBStringArray.h"

#include <string>
#include <vector>

class RecordingDB : public ostrel::DBImpl
{
public:
    static RecordingDB* Create() { return new RecordingDB(); }

    int Close() override { return 0; }
    int ExecuteSQL(const char* sql) override
    {
        texts.emplace_back(sql);
        return result;
    }
    int ExecuteSQL(const char* sql, ostrel::RecordImpl*& record) override
    {
        texts.emplace_back(sql);
        // A query hands back no record object, so callers of this overload must cope with a null
        // record.
        record = nullptr;
        return result;
    }
    int CreateTable(const char*, const ostrel::FieldProperty*, unsigned) override { return result; }
    int EnumTables(ostrel::DBStringArrayImpl& names) override
    {
        for (const std::string& table : tables)
            names.Add(table.c_str());
        return enumResult;
    }
    int BeginTrans() override { return 0; }
    int RollBack() override { return 0; }
    int CommitTrans() override { return 0; }
    const char* GetLastErr() override { return ""; }
    void Release() override { DBImpl::Release(); }
    ostrel::IRSQLImpl* CreateIRSQL(const ostrel::DBAutoPtr<ostrel::IIRSqlData>&) override { return nullptr; }
    int DoOpen(const ostrel::IProperty* property) override
    {
        openedWith = property;
        return openResult;
    }

    std::vector<std::string> texts;
    std::vector<std::string> tables;
    int result = 0;
    int enumResult = 0;
    int openResult = 0;
    // Only the pointer handed to DoOpen is stored, so it is valid only while the caller's property
    // lives.
    const ostrel::IProperty* openedWith = nullptr;

protected:
    RecordingDB() = default;
};

struct RecordingDBRelease
{
    void operator()(RecordingDB* db) const { db->Release(); }
};
