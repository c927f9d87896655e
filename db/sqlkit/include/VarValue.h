#pragma once

// Typed values handed to filters and statements. Whatever takes a VarValue
// (a filter's comparison or in-list, an update's set item, a VarValueArray)
// takes the value over: the VarValue passed is empty afterwards.

#include "DBAutoPtr.h"
#include "IVarValue.h"
#include "SqlKitGlobal.h"
#include "SqlKitTypes.h"

#include <string>
#include <vector>

class QString;

namespace ostrel {

class VarValueImpl;

class SQLKIT_EXPORT VarValue
{
public:
    VarValue(double value);
    VarValue(float value);
    VarValue(const char* text);
    // Text of exactly these bytes, an embedded NUL included.
    VarValue(const std::string& text);
    VarValue(int value);
    VarValue(unsigned int value);
    VarValue(unsigned long value);
    VarValue(DBInt64 value);
    // On this platform `long` (the 64-bit integer of protobuf) is its own type.
    VarValue(long value);
    VarValue(const DateTime& value);
    // Converted to 8-bit text in the local code page.
    VarValue(const QString& text);
    virtual ~VarValue();

    VarValue(const VarValue&) = delete;
    VarValue& operator=(const VarValue&) = delete;

    // Hands the value over (null when empty); the VarValue is empty afterwards.
    IVarValue* Release() const;
    // The read view (null when empty).
    operator IReadVarValue*() const;

protected:
    VarValue();
    explicit VarValue(VarValueImpl* impl) : m_impl(impl) {}

private:
    // Taken over through constant references, as the callers hand values in.
    mutable VarValueImpl* m_impl;
};

// A value that stands for another column: written bare, without quotes.
class SQLKIT_EXPORT FieldValue : public VarValue
{
public:
    explicit FieldValue(const char* columnName);
    ~FieldValue() override;
};

// The list behind a VarValueArray (shared by an in-condition once taken over).
class SQLKIT_EXPORT VarValueArrayImpl
{
public:
    std::vector<DBAutoPtr<IVarValue>>& Values() { return m_values; }
    const std::vector<DBAutoPtr<IVarValue>>& Values() const { return m_values; }
    void Release() { delete this; }

private:
    std::vector<DBAutoPtr<IVarValue>> m_values;
};

class SQLKIT_EXPORT VarValueArray
{
public:
    VarValueArray();
    explicit VarValueArray(const VarValue& value);
    ~VarValueArray();

    VarValueArray(const VarValueArray&) = delete;
    VarValueArray& operator=(const VarValueArray&) = delete;

    // Appends, taking the value over.
    VarValueArray& add(const VarValue& value);
    unsigned size() const;
    void clear();
    void reserve(unsigned count);
    // Hands the list over; the array holds a new empty list afterwards.
    VarValueArrayImpl* release() const;

private:
    mutable VarValueArrayImpl* m_impl;
};

} // namespace ostrel
