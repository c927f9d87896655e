#include "details/ScriptWorker.h"

#include "details/ScriptTimeLimit.h"

#include <QScriptEngine>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct ScriptWorker::Shared
{
    std::mutex mutex;
    std::condition_variable wake; // a job or the end for the worker
    std::condition_variable done; // a finished job for the caller
    Job job;                      // the job waiting to run
    std::shared_ptr<ScriptOutcome> slot; // where it puts its outcome
    bool busy = false;
    ScriptTimeLimit* limit = nullptr; // while the engine lives
    bool quit = false;
    quint64 finished = 0; // jobs run so far

    void loop(int limitMs);
};

void ScriptWorker::Shared::loop(int limitMs)
{
    QScriptEngine engine;
    auto* limit = new ScriptTimeLimit(&engine, limitMs); // owned by the engine
    engine.setAgent(limit);
    QScriptValue module;
    ScriptContext context{engine, *limit, module};

    std::unique_lock<std::mutex> lock(mutex);
    this->limit = limit;
    for (;;) {
        wake.wait(lock, [this] { return job || quit; });
        if (!job)
            break;
        const Job current = std::move(job);
        job = nullptr;
        const std::shared_ptr<ScriptOutcome> target = std::move(slot);
        busy = true;
        lock.unlock();
        ScriptOutcome outcome = current(context);
        lock.lock();
        *target = std::move(outcome);
        busy = false;
        ++finished;
        done.notify_all();
    }
    // The module value goes before its engine.
    this->limit = nullptr;
    lock.unlock();
    module = QScriptValue();
}

ScriptWorker::ScriptWorker(int limitMs)
    : m_shared(std::make_shared<Shared>())
{
    std::shared_ptr<Shared> shared = m_shared;
    m_thread = std::thread([shared, limitMs] { shared->loop(limitMs); });
}

ScriptWorker::~ScriptWorker()
{
    bool running = false;
    {
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        m_shared->quit = true;
        running = m_shared->busy || static_cast<bool>(m_shared->job);
        m_shared->wake.notify_all();
    }
    // An idle worker ends at once; a running job is not waited for.
    if (running)
        m_thread.detach();
    else
        m_thread.join();
}

ScriptWorker::Result ScriptWorker::run(const Job& job, int waitMs, ScriptOutcome& outcome)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    if (m_shared->busy || m_shared->job)
        return Result::Busy;
    auto slot = std::make_shared<ScriptOutcome>();
    m_shared->job = job;
    m_shared->slot = slot;
    const quint64 ticket = m_shared->finished + 1;
    m_shared->wake.notify_all();
    const auto ended = [this, ticket] { return m_shared->finished >= ticket; };
    bool finished = m_shared->done.wait_for(lock, std::chrono::milliseconds(waitMs), ended);
    if (!finished && m_shared->limit && m_shared->limit->wasAborted())
        finished = m_shared->done.wait_for(lock, std::chrono::milliseconds(kUnwindMs), ended);
    if (!finished)
        return Result::Overran;
    outcome = *slot;
    return Result::Done;
}

bool ScriptWorker::isBusy() const
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    return m_shared->busy || static_cast<bool>(m_shared->job);
}

ScriptOutcome ScriptOutcome::of(const QScriptValue& value)
{
    ScriptOutcome outcome;
    if (!value.isValid())
        return outcome;
    if (value.isUndefined()) {
        outcome.kind = Undefined;
    } else if (value.isNull()) {
        outcome.kind = Null;
    } else if (value.isError()) {
        outcome.kind = Error;
        outcome.errorName = value.property(QStringLiteral("name")).toString();
        outcome.errorText = value.property(QStringLiteral("message")).toString();
    } else {
        outcome.kind = Value;
        outcome.value = value.toVariant();
    }
    return outcome;
}

QScriptValue ScriptOutcome::toScriptValue(QScriptEngine& engine) const
{
    switch (kind) {
    case Invalid:
        return QScriptValue();
    case Undefined:
        return engine.undefinedValue();
    case Null:
        return engine.nullValue();
    case Value:
        return engine.toScriptValue(value);
    case Error: {
        // The same kind of error when the name is a standard one. Any other
        // name (a script may give an error any) makes an Error of that name:
        // the name never picks another global to construct.
        static const QStringList kinds = {QStringLiteral("EvalError"),      QStringLiteral("RangeError"),
                                          QStringLiteral("ReferenceError"), QStringLiteral("SyntaxError"),
                                          QStringLiteral("TypeError"),      QStringLiteral("URIError")};
        const QString kind = kinds.contains(errorName) ? errorName : QStringLiteral("Error");
        QScriptValue error =
            engine.globalObject().property(kind).construct(QScriptValueList() << QScriptValue(errorText));
        if (errorName != kind)
            error.setProperty(QStringLiteral("name"), QScriptValue(errorName));
        return error;
    }
    }
    return QScriptValue();
}
