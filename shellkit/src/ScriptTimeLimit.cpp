#include "details/ScriptTimeLimit.h"

#include <QScriptEngine>

ScriptTimeLimit::ScriptTimeLimit(QScriptEngine* engine, int limitMs)
    : QScriptEngineAgent(engine)
    , m_limitMs(limitMs)
{
}

void ScriptTimeLimit::start()
{
    // A host slot may call back into the script; the outermost run counts.
    if (m_depth++ > 0)
        return;
    m_aborted = false;
    m_clock.start();
}

void ScriptTimeLimit::stop()
{
    if (m_depth > 0 && --m_depth == 0)
        m_clock.invalidate();
}

void ScriptTimeLimit::positionChange(qint64, int, int)
{
    if (m_aborted || !m_clock.isValid() || m_clock.elapsed() <= m_limitMs)
        return;
    m_aborted = true;
    engine()->abortEvaluation();
}
