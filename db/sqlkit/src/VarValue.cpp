/*
 * Wraps typed values in a VarValueImpl owned by a VarValue and gathers them in a VarValueArray.
 * Ownership is handed out through Release on a value and release on an array. The value is left
 * empty, so its destructor frees nothing. The array gets a fresh empty list, so it stays usable.
 */
#include "VarValue.h"

#include "details/VarValueImpl.h"

#include <QString>

namespace ostrel {

namespace {

template <class T>
VarValueImpl* makeValue(const T& value)
{
    auto* impl = new VarValueImpl();
    impl->Data().Set(value);
    return impl;
}

} // namespace

VarValue::VarValue() : m_impl(nullptr) {}
VarValue::VarValue(double value) : m_impl(makeValue(value)) {}
VarValue::VarValue(float value) : m_impl(makeValue(value)) {}
VarValue::VarValue(const char* text) : m_impl(makeValue(text)) {}
VarValue::VarValue(const std::string& text) : m_impl(makeValue(text)) {}
VarValue::VarValue(int value) : m_impl(makeValue(value)) {}
VarValue::VarValue(unsigned int value) : m_impl(makeValue(value)) {}
VarValue::VarValue(unsigned long value) : m_impl(makeValue(value)) {}
VarValue::VarValue(DBInt64 value) : m_impl(makeValue(value)) {}
// long values are stored as DBInt64.
VarValue::VarValue(long value) : m_impl(makeValue(static_cast<DBInt64>(value))) {}
VarValue::VarValue(const DateTime& value) : m_impl(makeValue(value)) {}
// QString text is stored in the local 8-bit encoding.
VarValue::VarValue(const QString& text) : m_impl(makeValue(text.toLocal8Bit().toStdString())) {}

VarValue::~VarValue()
{
    // An empty value, from the default constructor or after Release, has nothing to free.
    if (m_impl)
        m_impl->Release();
}

IVarValue* VarValue::Release() const
{
    VarValueImpl* impl = m_impl;
    m_impl = nullptr;
    return impl;
}

VarValue::operator IReadVarValue*() const
{
    return m_impl;
}

FieldValue::FieldValue(const char* columnName) : VarValue(new FieldValueImpl(columnName)) {}

FieldValue::~FieldValue() = default;

VarValueArray::VarValueArray() : m_impl(new VarValueArrayImpl()) {}

VarValueArray::VarValueArray(const VarValue& value) : VarValueArray()
{
    add(value);
}

VarValueArray::~VarValueArray()
{
    m_impl->Release();
}

VarValueArray& VarValueArray::add(const VarValue& value)
{
    // The array takes over the value's impl and leaves the value empty.
    m_impl->Values().emplace_back(value.Release());
    return *this;
}

unsigned VarValueArray::size() const
{
    return static_cast<unsigned>(m_impl->Values().size());
}

void VarValueArray::clear()
{
    m_impl->Values().clear();
}

void VarValueArray::reserve(unsigned count)
{
    m_impl->Values().reserve(count);
}

VarValueArrayImpl* VarValueArray::release() const
{
    VarValueArrayImpl* list = m_impl;
    // A fresh list keeps the array usable and gives its destructor a list to release.
    m_impl = new VarValueArrayImpl();
    return list;
}

} // namespace ostrel
