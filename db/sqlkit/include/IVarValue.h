#pragma once

#include "SqlKitGlobal.h"
#include "SqlKitTypes.h"

#include <cstddef>
#include <cstring>

namespace ostrel {

class SqlFormatter;

// Read view of one value or one result cell. Cells of a driver convert between
// types as they see fit; the system's own values read the stored bytes as the
// asked type.
class SQLKIT_EXPORT IReadVarValue
{
public:
    virtual int GetType() const = 0;
    virtual bool GetBool() const = 0;
    virtual int GetInt() const = 0;
    virtual unsigned int GetUInt() const = 0;
    virtual unsigned long GetULong() const = 0;
    virtual double GetDouble() const = 0;
    virtual float GetFloat() const = 0;
    virtual const char* GetString() const = 0;
    virtual DBInt64 GetInt64() const = 0;
    virtual const DateTime& GetDateTime() const = 0;
    // Raw storage of the value, where a driver has one (the system's values: null).
    virtual const void* GetRaw() const = 0;
    // The two words of a type-9 value, where a driver has them (the system's
    // values leave both untouched).
    virtual void GetBinary(int& first, int& second) const = 0;
    virtual bool IsNull() const = 0;
    virtual ~IReadVarValue() = default;
    // The byte length of the text GetString gives, which may hold NUL bytes
    // (a cell that cannot tell answers up to the first one).
    virtual std::size_t GetStringSize() const
    {
        const char* text = GetString();
        return text ? std::strlen(text) : 0;
    }
};

// A value owned by a statement or filter; it writes itself as an SQL literal.
class SQLKIT_EXPORT IVarValue
{
public:
    virtual SqlFormatter& Put(SqlFormatter& formatter) const = 0;
    virtual void Release() = 0;

protected:
    virtual ~IVarValue() = default;
};

} // namespace ostrel
