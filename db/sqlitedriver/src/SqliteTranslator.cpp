/*
 * Writes names in SQLite's dialect: a name of plain parts joined by '.' is split at each dot, and
 * each part that SQLite reports as a keyword is wrapped in double quotes; any other text, such as
 * an expression, is appended unchanged.
 */
#include "SqliteTranslator.h"

#include <sqlite3.h>

#include <cstring>

namespace ostrel {
namespace sqlite {

namespace {

bool identifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool identifierPart(char c)
{
    return identifierStart(c) || (c >= '0' && c <= '9');
}

// Whether the text is one plain name or plain names joined by '.' (t.desc).
bool plainName(const char* name)
{
    bool atStart = true;
    for (const char* c = name; *c; ++c) {
        if (atStart) {
            if (!identifierStart(*c))
                return false;
            atStart = false;
        } else if (*c == '.') {
            atStart = true;
        } else if (!identifierPart(*c)) {
            return false;
        }
    }
    // An empty name or one ending in '.' leaves atStart true and is not plain.
    return !atStart;
}

} // namespace

SqlFormatter& SqliteTranslator::PutName(const char* name)
{
    // Expressions (count(f_uin) as n, *) pass as they are.
    if (!plainName(name))
        return *this << name;
    const char* part = name;
    while (true) {
        const char* end = std::strchr(part, '.');
        const int length = end ? static_cast<int>(end - part) : static_cast<int>(std::strlen(part));
        // The check reads only `length` bytes, so a part needs no terminator at its dot: "t.desc"
        // gives t."desc".
        if (sqlite3_keyword_check(part, length)) {
            *this << '"';
            Append(part, length);
            *this << '"';
        } else {
            Append(part, length);
        }
        if (!end)
            break;
        *this << '.';
        part = end + 1;
    }
    return *this;
}

} // namespace sqlite
} // namespace ostrel
