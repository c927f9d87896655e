#pragma once

#include <QElapsedTimer>
#include <QScriptEngineAgent>
#include <QTimer>

#include <atomic>

// Stops a script that runs too long: once the running evaluation or call has
// taken longer than the limit, it is aborted. Two things notice it. A timer
// fires at the limit: the engine runs its thread's events at checks of its
// own inside loops, so the timer reaches any loop, also one that runs no
// statement ("while (true) {}"). And the engine tells the limit about every
// statement it runs, which reaches script code that a built-in calls again
// and again without a loop of the script's own.
//
// Made, used and destroyed on the engine's thread, which needs an event
// dispatcher for the timer (ScriptWorker gives it one). The events of that
// thread run only at those checks, inside a script's loops.
class ScriptTimeLimit : public QScriptEngineAgent
{
public:
    ScriptTimeLimit(QScriptEngine* engine, int limitMs);

    // What a run does: evaluates script text, or calls a function or reads
    // a value (which may run a getter or a toString of the script's).
    enum class Run { Evaluation, Call };
    // Around each run. The engine stops only what it counts as evaluating:
    // an evaluation is, and a call or read is run inside a context of its
    // own, entered here and left at stop(), so that it counts too.
    void start(Run run);
    void stop();
    // Whether the last evaluation or call was stopped (asked from any thread:
    // a stopped run is only unwinding).
    bool wasAborted() const { return m_aborted; }

    void positionChange(qint64 scriptId, int lineNumber, int columnNumber) override;

    // How often the engine looks for the timer and for a stop.
    static constexpr int kCheckIntervalMs = 10;

private:
    void abort();

    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_limitMs;
    int m_depth = 0;
    bool m_entered = false; // a context of the run's own
    std::atomic<bool> m_aborted{false};
};
