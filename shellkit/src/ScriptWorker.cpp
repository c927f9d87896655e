#include "details/ScriptWorker.h"

#include "details/ScriptTimeLimit.h"

#include <QEventLoop>
#include <QScriptEngine>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// One engine with its time limit and the module a set-up job gave it.
struct Engine
{
    explicit Engine(int limitMs)
        : limit(new ScriptTimeLimit(&engine, limitMs)) // owned by the engine
    {
        engine.setAgent(limit);
    }

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Destroyed in reverse: the module value goes before its engine.
    QScriptEngine engine;
    ScriptTimeLimit* limit;
    QScriptValue module;
    ScriptContext context{engine, *limit, module};
};

} // namespace

struct ScriptWorker::Shared
{
    std::mutex mutex;
    std::condition_variable wake; // a job or the end for the worker
    std::condition_variable done; // a finished job for the caller
    Job job;                      // the job waiting to run
    Use use = Use::Once;          // and what it is for
    std::shared_ptr<ScriptOutcome> slot; // where it puts its outcome
    bool busy = false;
    ScriptTimeLimit* limit = nullptr; // of the engine in use, while it lives
    bool renewing = false;            // a stopped job's engine is being replaced
    bool quit = false;
    quint64 finished = 0; // jobs run so far

    void loop(int limitMs);
    // Replaces the engine that a stopped job leaves and sets the new one up.
    void renew(std::unique_ptr<Engine>& engine, Job& setUp, int limitMs);
};

void ScriptWorker::Shared::loop(int limitMs)
{
    // The time limit's timer needs an event dispatcher on this thread, which
    // a thread that Qt did not start gets with its first event loop.
    { QEventLoop givesDispatcher; }
    auto engine = std::make_unique<Engine>(limitMs);
    Job setUp; // run on every fresh engine

    std::unique_lock<std::mutex> lock(mutex);
    this->limit = engine->limit;
    for (;;) {
        wake.wait(lock, [this] { return job || quit; });
        if (!job)
            break;
        const Job current = std::move(job);
        job = nullptr;
        const Use currentUse = use;
        const std::shared_ptr<ScriptOutcome> target = std::move(slot);
        busy = true;
        lock.unlock();
        ScriptOutcome outcome = current(engine->context);
        const bool stopped = engine->limit->wasAborted();
        if (currentUse == Use::SetUp)
            setUp = stopped ? Job() : current;
        if (stopped)
            renew(engine, setUp, limitMs);
        lock.lock();
        *target = std::move(outcome);
        busy = false;
        ++finished;
        done.notify_all();
    }
    this->limit = nullptr;
    lock.unlock();
}

void ScriptWorker::Shared::renew(std::unique_ptr<Engine>& engine, Job& setUp, int limitMs)
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        renewing = true;
        limit = nullptr;
    }
    engine = std::make_unique<Engine>(limitMs);
    if (setUp) {
        setUp(engine->context);
        if (engine->limit->wasAborted()) {
            setUp = nullptr;
            engine = std::make_unique<Engine>(limitMs);
        }
    }
    std::lock_guard<std::mutex> guard(mutex);
    limit = engine->limit;
    renewing = false;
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

ScriptWorker::Result ScriptWorker::run(const Job& job, int waitMs, ScriptOutcome& outcome, Use use)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    if (m_shared->busy || m_shared->job)
        return Result::Busy;
    auto slot = std::make_shared<ScriptOutcome>();
    m_shared->job = job;
    m_shared->use = use;
    m_shared->slot = slot;
    const quint64 ticket = m_shared->finished + 1;
    m_shared->wake.notify_all();
    const auto ended = [this, ticket] { return m_shared->finished >= ticket; };
    bool finished = m_shared->done.wait_for(lock, std::chrono::milliseconds(waitMs), ended);
    const auto stopping = [this] {
        return m_shared->renewing || (m_shared->limit && m_shared->limit->wasAborted());
    };
    if (!finished && stopping())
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
