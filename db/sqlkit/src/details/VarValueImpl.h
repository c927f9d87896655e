#pragma once

#include "IVarValue.h"
#include "SqlFormatter.h"
#include "VarData.h"

namespace ostrel {

// The system's value object: a read view and an owned view over one VarData.
// Reading gives the stored bytes as the asked type, without conversion.
class VarValueImpl : public IReadVarValue, public IVarValue
{
public:
    VarData& Data() { return m_data; }

    int GetType() const override { return m_data.type; }
    bool GetBool() const override { return m_data.payload.raw[0] != 0; }
    int GetInt() const override { return m_data.As<int>(); }
    unsigned int GetUInt() const override { return m_data.As<unsigned int>(); }
    unsigned long GetULong() const override { return m_data.As<unsigned long>(); }
    double GetDouble() const override { return m_data.As<double>(); }
    float GetFloat() const override { return m_data.As<float>(); }
    const char* GetString() const override { return m_data.text.c_str(); }
    std::size_t GetStringSize() const override { return m_data.text.size(); }
    DBInt64 GetInt64() const override { return m_data.As<DBInt64>(); }
    const DateTime& GetDateTime() const override { return m_data.payload.dt; }
    const void* GetRaw() const override { return nullptr; }
    void GetBinary(int&, int&) const override {}
    bool IsNull() const override { return m_data.type == VarNull; }

    SqlFormatter& Put(SqlFormatter& formatter) const override { return WriteLiteral(formatter, m_data); }
    void Release() override { delete this; }

    ~VarValueImpl() override = default;

protected:
    VarData m_data;
};

// A value naming a column: written bare through the formatter's name writer.
class FieldValueImpl final : public VarValueImpl
{
public:
    explicit FieldValueImpl(const char* column) { m_data.Set(column); }

    SqlFormatter& Put(SqlFormatter& formatter) const override
    {
        if (m_data.type == VarText)
            return formatter.PutName(m_data.text.c_str());
        return VarValueImpl::Put(formatter);
    }
};

} // namespace ostrel
