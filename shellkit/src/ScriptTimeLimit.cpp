#include "details/ScriptTimeLimit.h"

#include <QScriptEngine>

ScriptTimeLimit::ScriptTimeLimit(QScriptEngine* engine, int limitMs)
    : QScriptEngineAgent(engine)
    , m_limitMs(limitMs)
{
    // The engine honours an abort only at checks of its own, which it spaces
    // about a second apart once a loop has run: checked this often, a stop
    // takes effect at once. The events it processes at each check are those
    // of the engine's thread, which has no event dispatcher: none run.
    engine->setProcessEventsInterval(kCheckIntervalMs);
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
