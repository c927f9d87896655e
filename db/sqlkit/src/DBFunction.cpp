/*
 * Builds the SQL text of a function call from its name, arguments and optional alias once, and
 * hands back the same text on later calls.
 */
#include "DBFunction.h"

#include "SqlKeywords.h"

namespace ostrel {

DBFunction::DBFunction(const char* name, const char* alias, const char* firstArgument)
    : m_name(name), m_alias(alias), m_arguments{firstArgument}
{
}

DBFunction& DBFunction::AddArg(const char* argument)
{
    m_arguments.emplace_back(argument);
    return *this;
}

const char* DBFunction::ToString() const
{
    if (m_text.empty()) {
        m_text = m_name + "(";
        for (size_t i = 0; i < m_arguments.size(); ++i) {
            if (i)
                m_text += ',';
            m_text += m_arguments[i];
        }
        m_text += ')';
        // Example: name count, argument *, alias n gives "count(*) as n"; an empty alias adds
        // nothing.
        if (!m_alias.empty())
            m_text += std::string(Keyword::As) + m_alias;
    }
    return m_text.c_str();
}

} // namespace ostrel
