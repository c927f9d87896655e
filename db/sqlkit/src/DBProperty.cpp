/*
 * Parses connection property text made of key=value pieces separated by ';' into a key-to-text
 * table. Entries are read back as text, integers or decimals, with a default for absent keys.
 * DBCfgString writes the table back in the same piece form.
 */
#include "DBProperty.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace ostrel {

int DBCfg::Parse(const char* text)
{
    m_values.clear();
    // Null or empty text gives 1, and the table is left empty.
    if (!text || !*text)
        return 1;

    auto take = [this](const std::string& piece) {
        // Only the first '=' splits the piece, so "k=a=b" gives key k and value "a=b".
        const size_t equals = piece.find('=');
        // A piece without '=' names nothing; it is skipped.
        if (equals == std::string::npos)
            return;
        // emplace keeps the first occurrence of a key.
        m_values.emplace(piece.substr(0, equals), piece.substr(equals + 1));
    };

    std::string piece;
    for (const char* c = text; *c; ++c) {
        // A ';' ends a piece only once the piece has begun.
        if (*c == ';' && !piece.empty()) {
            take(piece);
            piece.clear();
        } else {
            piece.push_back(*c);
        }
    }
    if (!piece.empty())
        take(piece);
    return 0;
}

const std::string* DBCfg::find(const char* key) const
{
    if (!key)
        return nullptr;
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

const char* DBCfg::GetString(const char* key, const char* defaultValue) const
{
    const std::string* value = find(key);
    return value ? value->c_str() : defaultValue;
}

int DBCfg::GetInt(const char* key, int defaultValue) const
{
    const std::string* value = find(key);
    // A key that is present but not numeric gives 0, not the default.
    return value ? std::atoi(value->c_str()) : defaultValue;
}

double DBCfg::GetDouble(const char* key, double defaultValue) const
{
    const std::string* value = find(key);
    if (!value)
        return defaultValue;
    // As atof, but always with '.' as the decimal point, whatever the locale.
    const char* first = value->c_str();
    const char* last = first + value->size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    if (first != last && *first == '+')
        ++first;
    double result = 0.0;
    const auto parsed = std::from_chars(first, last, result);
    // A value that does not start with a number gives 0.0 rather than the default; text after the
    // number is ignored, so "1.5x" gives 1.5.
    return parsed.ec == std::errc() ? result : 0.0;
}

bool DBCfg::HasKey(const char* key) const
{
    return find(key) != nullptr;
}

std::string DBCfgString::ToString() const
{
    std::string text;
    for (const auto& entry : m_values)
        text += entry.first + '=' + entry.second + ';';
    return text;
}

} // namespace ostrel
