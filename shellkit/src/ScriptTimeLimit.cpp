#include "details/ScriptTimeLimit.h"

#include <QScriptEngine>

ScriptTimeLimit::ScriptTimeLimit(QScriptEngine* engine, int limitMs)
    : QScriptEngineAgent(engine)
    , m_limitMs(limitMs)
{
    // The engine runs its thread's events, and honours an abort, only at
    // checks of its own inside loops, which it spaces about a second apart
    // once a loop has run: checked this often, the timer fires and the stop
    // takes effect within a few milliseconds of the limit.
    engine->setProcessEventsInterval(kCheckIntervalMs);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { abort(); });
}

void ScriptTimeLimit::start(Run run)
{
    // A host slot may call back into the script; the outermost run counts.
    if (m_depth++ > 0)
        return;
    m_aborted = false;
    // Not for an evaluation: its declarations go to the context it runs in,
    // which is to stay the global one.
    m_entered = run == Run::Call;
    if (m_entered)
        engine()->pushContext();
    m_clock.start();
    m_timer.start(m_limitMs);
}

void ScriptTimeLimit::stop()
{
    if (m_depth > 0 && --m_depth == 0) {
        m_clock.invalidate();
        m_timer.stop();
        if (m_entered)
            engine()->popContext();
        m_entered = false;
    }
}

void ScriptTimeLimit::positionChange(qint64, int, int)
{
    if (m_clock.isValid() && m_clock.elapsed() > m_limitMs)
        abort();
}

void ScriptTimeLimit::abort()
{
    if (m_aborted || !m_clock.isValid())
        return;
    m_aborted = true;
    engine()->abortEvaluation();
}
