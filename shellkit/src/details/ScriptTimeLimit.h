#pragma once

#include <QElapsedTimer>
#include <QScriptEngineAgent>

#include <atomic>

// Stops a script that runs too long. The engine tells it about every
// statement it runs; once the running evaluation or call has taken longer
// than the limit, it is aborted. Nothing else runs meanwhile: no event
// processing inside the script.
class ScriptTimeLimit : public QScriptEngineAgent
{
public:
    ScriptTimeLimit(QScriptEngine* engine, int limitMs);

    // Around each evaluation or call.
    void start();
    void stop();
    // Whether the last evaluation or call was stopped (asked from any thread:
    // a stopped run is only unwinding).
    bool wasAborted() const { return m_aborted; }

    void positionChange(qint64 scriptId, int lineNumber, int columnNumber) override;

    // How often the engine looks whether its run was aborted.
    static constexpr int kCheckIntervalMs = 10;

private:
    QElapsedTimer m_clock;
    int m_limitMs;
    int m_depth = 0;
    std::atomic<bool> m_aborted{false};
};
