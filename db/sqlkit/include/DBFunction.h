#pragma once

#include "SqlKitGlobal.h"

#include <string>
#include <vector>

namespace ostrel {

// A function-call field of a select, such as: count(f_uin) as n
class SQLKIT_EXPORT DBFunction
{
public:
    // All three texts non-null; the alias may be empty.
    DBFunction(const char* name, const char* alias, const char* firstArgument);

    DBFunction(const DBFunction&) = delete;
    DBFunction& operator=(const DBFunction&) = delete;

    // Further arguments, added before the first ToString.
    DBFunction& AddArg(const char* argument);
    // name(arguments)[ as alias]; built on the first call and kept.
    const char* ToString() const;

private:
    std::string m_name;
    std::string m_alias;
    std::vector<std::string> m_arguments;
    mutable std::string m_text;
};

} // namespace ostrel
