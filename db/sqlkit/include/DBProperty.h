#pragma once

// The property text that describes a connection: key=value pairs, each closed
// by ';' (DBDir=/x/UserData/u;Schema=data;Type=sqlite;).

#include "SqlKitGlobal.h"

#include <map>
#include <string>

namespace ostrel {

class SQLKIT_EXPORT IProperty
{
public:
    virtual ~IProperty() = default;
    // The value, or defaultValue when the key is missing; valid while the
    // object lives unchanged.
    virtual const char* GetString(const char* key, const char* defaultValue) const = 0;
    // The value read as atoi does (a value not starting with a number is 0).
    virtual int GetInt(const char* key, int defaultValue) const = 0;
    // The value read as atof does, in the C locale.
    virtual double GetDouble(const char* key, double defaultValue) const = 0;
    virtual bool HasKey(const char* key) const = 0;
};

class SQLKIT_EXPORT DBCfg : public IProperty
{
public:
    // Fills the map from a property text; the first occurrence of a key wins.
    // Returns 1 for a null or empty text, else 0.
    int Parse(const char* text);

    const char* GetString(const char* key, const char* defaultValue) const override;
    int GetInt(const char* key, int defaultValue) const override;
    double GetDouble(const char* key, double defaultValue) const override;
    bool HasKey(const char* key) const override;

private:
    const std::string* find(const char* key) const;

    std::map<std::string, std::string> m_values; // ordered by bytes
};

// Writes property texts: every key in byte order as key=value;
class SQLKIT_EXPORT DBCfgString
{
public:
    // Stores the pair, replacing an earlier value of the key.
    void Set(const std::string& key, const std::string& value) { m_values[key] = value; }
    std::string ToString() const;

private:
    std::map<std::string, std::string> m_values;
};

} // namespace ostrel
