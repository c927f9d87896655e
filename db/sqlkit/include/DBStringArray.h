#pragma once

#include "SqlKitGlobal.h"
#include "SqlKitTypes.h"

namespace ostrel {

// The list behind a DBStringArray, as statements, connections and drivers see it.
class SQLKIT_EXPORT DBStringArrayImpl
{
public:
    StringList& List() { return m_texts; }
    const StringList& List() const { return m_texts; }
    void Add(const char* text) { m_texts.emplace_back(text ? text : ""); }
    unsigned Count() const { return static_cast<unsigned>(m_texts.size()); }

private:
    StringList m_texts;
};

// An ordered list of texts (column and table names), 8-bit text.
class SQLKIT_EXPORT DBStringArray
{
public:
    DBStringArray();
    // Empty, with room for `count` texts.
    explicit DBStringArray(int count);
    // The comma-separated texts of `list`: empty pieces are dropped (a comma
    // that would start a piece becomes part of it) and nothing is trimmed.
    DBStringArray(const char* list);
    ~DBStringArray();

    DBStringArray(const DBStringArray&) = delete;
    DBStringArray& operator=(const DBStringArray&) = delete;

    // The text at `index`, which must be below Count().
    const char* operator[](unsigned index) const;
    unsigned Count() const;
    void Add(const char* text);
    DBStringArrayImpl* Impl() const { return m_impl; }

private:
    DBStringArrayImpl* m_impl;
};

} // namespace ostrel
