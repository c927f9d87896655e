/*
 * Holds an ordered list of 8-bit texts behind a pointer it owns, built empty, with room reserved,
 * or by splitting a comma-separated text.
 */
#include "DBStringArray.h"

namespace ostrel {

DBStringArray::DBStringArray() : m_impl(new DBStringArrayImpl()) {}

DBStringArray::DBStringArray(int count) : DBStringArray()
{
    if (count > 0)
        m_impl->List().reserve(static_cast<size_t>(count));
}

DBStringArray::DBStringArray(const char* list) : DBStringArray()
{
    if (!list)
        return;
    std::string piece;
    // Example: "a,b" gives "a" and "b"; no blanks are trimmed, so "a, b" gives "a" and " b".
    for (const char* c = list; *c; ++c) {
        // A comma ends a piece only once the piece has begun.
        if (*c == ',' && !piece.empty()) {
            m_impl->List().push_back(piece);
            piece.clear();
        } else {
            piece.push_back(*c);
        }
    }
    if (!piece.empty())
        m_impl->List().push_back(piece);
}

DBStringArray::~DBStringArray()
{
    delete m_impl;
}

const char* DBStringArray::operator[](unsigned index) const
{
    // The index must be below Count().
    return m_impl->List()[index].c_str();
}

unsigned DBStringArray::Count() const
{
    return m_impl->Count();
}

void DBStringArray::Add(const char* text)
{
    m_impl->Add(text);
}

} // namespace ostrel
