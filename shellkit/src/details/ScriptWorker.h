#pragma once

#include <QScriptValue>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <thread>

class QScriptEngine;
class ScriptTimeLimit;

// What a script run gave, as plain data that may cross threads.
struct ScriptOutcome
{
    enum Kind { Invalid, Undefined, Null, Value, Error };
    Kind kind = Invalid;
    QVariant value;    // Value
    QString errorName; // Error: "TypeError", ...
    QString errorText; // Error: its message
    bool stopped = false; // by the time limit
    bool threw = false;   // with an uncaught exception (the value is it)

    // From a value of the worker's engine (on the worker's thread).
    static ScriptOutcome of(const QScriptValue& value);
    // As a value of engine (on engine's thread).
    QScriptValue toScriptValue(QScriptEngine& engine) const;
};

// The engine and the module, as a job sees them on the worker's thread.
struct ScriptContext
{
    QScriptEngine& engine;
    ScriptTimeLimit& limit;
    QScriptValue& module;
};

// One script engine on a thread of its own, so that no script run can hold
// the user-interface thread: a built-in call such as a join of millions of
// elements runs in the engine's own code, where the time limit cannot stop it.
// Jobs run there one at a time. The caller waits for its job up to a deadline
// (and a little longer for a job that the time limit has stopped, which is
// only unwinding); a job that overruns it runs on to its end with its result
// dropped, and until then the worker refuses new jobs at once. The engine is
// made, used and destroyed on the worker's thread only; the thread has an
// event dispatcher for the time limit's timer, whose events run only inside a
// job, when the engine runs them.
//
// A stopped job leaves its engine stopping later jobs at their first long
// loop, so the worker then puts a fresh engine in its place, before the job
// counts as ended, and runs the set-up job on it again (the last job run as
// such that was not stopped itself). A set-up job that is stopped on the
// fresh engine is dropped, and the engine stays as made.
class ScriptWorker
{
public:
    using Job = std::function<ScriptOutcome(ScriptContext&)>;

    // limitMs: the time limit of each job (ScriptTimeLimit).
    explicit ScriptWorker(int limitMs);
    // Never waits for a running job: the thread ends by itself after it.
    ~ScriptWorker();

    ScriptWorker(const ScriptWorker&) = delete;
    ScriptWorker& operator=(const ScriptWorker&) = delete;

    enum class Result { Done, Busy, Overran };
    // Once: a job of its own. SetUp: a job that makes the engine ready for
    // the others (such as evaluating the script), run again on a fresh engine.
    enum class Use { Once, SetUp };
    // Runs job on the worker's thread and waits up to waitMs for it; outcome
    // is set when Done. Busy: an earlier job still runs, nothing was started.
    Result run(const Job& job, int waitMs, ScriptOutcome& outcome, Use use = Use::Once);

    // Whether a job runs (one that overran its caller's wait, normally).
    bool isBusy() const;

    // How much longer a caller waits for a stopped job to unwind.
    static constexpr int kUnwindMs = 1000;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared; // also held by the thread
    std::thread m_thread;
};
