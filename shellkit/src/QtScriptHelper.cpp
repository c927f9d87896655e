#include "helper/QtScriptHelper.h"

#include "AppLog.h"
#include "details/ScriptFiles.h"
#include "details/ScriptTimeLimit.h"
#include "details/ScriptWorker.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Runs one evaluation or call under the time limit.
class TimedRun
{
public:
    TimedRun(ScriptTimeLimit& limit, ScriptTimeLimit::Run run) : m_limit(limit) { m_limit.start(run); }
    ~TimedRun() { m_limit.stop(); }

private:
    ScriptTimeLimit& m_limit;
};

// Logs the engine's uncaught exception with its backtrace.
void reportError(const QScriptEngine& engine)
{
    qCDebug(lcApp).noquote() << "evaluate js file faield , fileName = " + engine.uncaughtException().toString()
            + QStringLiteral("\n backtrace:") + engine.uncaughtExceptionBacktrace().join(QLatin1Char('\n'));
}

QScriptValue hostObject(QScriptEngine& engine, const QVariantMap& values)
{
    QScriptValue host = engine.newObject();
    for (auto it = values.begin(); it != values.end(); ++it)
        host.setProperty(it.key(), engine.toScriptValue(it.value()));
    return host;
}

using ScriptJob = std::function<QScriptValue(QScriptEngine&, QScriptValue& module)>;

// Runs a job on the engine's thread under the time limit, and takes its value
// apart there.
ScriptOutcome timedOutcome(ScriptContext& context, const ScriptJob& job, bool setUp)
{
    ScriptOutcome outcome;
    {
        // Taking the value apart runs script code too (a getter of a
        // returned object, the toString of a thrown one): timed with
        // the run, so that the limit reaches a loop there as well.
        TimedRun timed(context.limit, setUp ? ScriptTimeLimit::Run::Evaluation : ScriptTimeLimit::Run::Call);
        const QScriptValue value = job(context.engine, context.module);
        if (!context.limit.wasAborted()) {
            outcome = ScriptOutcome::of(value);
            outcome.threw = context.engine.hasUncaughtException();
            if (outcome.threw)
                reportError(context.engine);
        }
    }
    if (context.limit.wasAborted()) {
        ScriptOutcome stopped;
        stopped.stopped = true;
        return stopped;
    }
    return outcome;
}

// The module's function name called with values, after this.mainWindow has
// been made from host.
ScriptJob callJob(const QString& name, const QVariantList& values, const QVariantMap& host)
{
    return [name, values, host](QScriptEngine& engine, QScriptValue& module) {
        // Reading the property may run a getter of the script: timed as well.
        if (module.isObject())
            module.setProperty(QStringLiteral("mainWindow"), hostObject(engine, host));
        QScriptValue function = module.property(name);
        if (!function.isFunction())
            return QScriptValue();
        QScriptValueList arguments;
        for (const QVariant& value : values)
            arguments << engine.toScriptValue(value);
        return function.call(module, arguments);
    };
}

QVariantList plainValues(const QScriptValueList& args)
{
    QVariantList values;
    for (const QScriptValue& arg : args)
        values << arg.toVariant();
    return values;
}

} // namespace

QtScriptHelper::QtScriptHelper()
    : m_worker(new ScriptWorker(kTimeLimitMs))
{
}

QtScriptHelper::~QtScriptHelper() = default;

bool QtScriptHelper::runTimed(const QString& what, const Job& job, QScriptValue& result, bool setUp) const
{
    ScriptOutcome outcome;
    // Everything the job needs goes with it: it may outlive this call.
    const ScriptWorker::Result run = m_worker->run(
        [job, setUp](ScriptContext& context) { return timedOutcome(context, job, setUp); }, kWaitLimitMs, outcome,
        setUp ? ScriptWorker::Use::SetUp : ScriptWorker::Use::Once);
    if (run == ScriptWorker::Result::Busy) {
        qCDebug(lcApp).noquote() << "script still busy with a stopped run, skipped:" << what;
        return false;
    }
    if (run == ScriptWorker::Result::Overran || outcome.stopped) {
        qCDebug(lcApp).noquote() << "script stopped after" << kTimeLimitMs << "ms:" << what;
        return false;
    }
    result = outcome.toScriptValue(m_values);
    return !outcome.threw;
}

bool QtScriptHelper::load(const QString& path)
{
    const QString root = ScriptFiles::folder() + QLatin1Char('/');
    const QString file = path.startsWith(root) ? ScriptFiles::resolve(path.mid(root.size())) : QString();
    QFile script(file);
    if (file.isEmpty() || !script.open(QIODevice::ReadOnly)) {
        qCDebug(lcApp).noquote() << "open js file faield , fileName = " + path;
        return false;
    }
    QTextStream stream(&script);
    stream.setCodec("utf-8");
    const QString text = stream.readAll();
    script.close();

    QScriptValue ignored;
    return runTimed(path,
                    [text](QScriptEngine& engine, QScriptValue& module) {
                        // A stopped evaluation gives an invalid value: no module.
                        module = engine.evaluate(text, QString(), 1);
                        // Only whether it ran matters: the module is not read
                        // here, so none of its getters runs.
                        return QScriptValue();
                    },
                    ignored, true);
}

QScriptValue QtScriptHelper::call(const QString& name, const QScriptValueList& args)
{
    const QVariantMap host = m_host ? m_host() : QVariantMap();
    QScriptValue result;
    runTimed(name, callJob(name, plainValues(args), host), result);
    return result;
}

QList<QScriptValue> QtScriptHelper::callEach(const QList<Call>& calls)
{
    QList<QScriptValue> results;
    results.reserve(calls.size());
    for (int i = 0; i < calls.size(); ++i)
        results << QScriptValue();
    if (calls.isEmpty())
        return results;
    const QVariantMap host = m_host ? m_host() : QVariantMap();
    std::vector<Job> jobs;
    jobs.reserve(calls.size());
    QStringList names;
    for (const Call& each : calls) {
        jobs.push_back(callJob(each.name, plainValues(each.args), host));
        names << each.name;
    }
    // Each call has the time limit of its own, as one by one.
    const qint64 waitMs = qint64(calls.size()) * kTimeLimitMs + (kWaitLimitMs - kTimeLimitMs);
    ScriptOutcome outcome;
    const ScriptWorker::Result run = m_worker->run(
        [jobs](ScriptContext& context) {
            ScriptOutcome all;
            for (const Job& job : jobs) {
                all.each.push_back(timedOutcome(context, job, false));
                // A stopped call leaves the engine stopping the next one at
                // its first loop; the worker replaces it after this run.
                if (all.each.back().stopped)
                    break;
            }
            return all;
        },
        int(std::min<qint64>(waitMs, std::numeric_limits<int>::max())), outcome, ScriptWorker::Use::Once);
    if (run == ScriptWorker::Result::Busy) {
        qCDebug(lcApp).noquote() << "script still busy with a stopped run, skipped:" << names.join(QStringLiteral(", "));
        return results;
    }
    if (run == ScriptWorker::Result::Overran) {
        qCDebug(lcApp).noquote() << "script stopped after" << kTimeLimitMs << "ms:" << names.join(QStringLiteral(", "));
        return results;
    }
    for (size_t i = 0; i < outcome.each.size(); ++i) {
        const ScriptOutcome& each = outcome.each[i];
        if (each.stopped) {
            qCDebug(lcApp).noquote() << "script stopped after" << kTimeLimitMs << "ms:" << names.at(int(i));
            break;
        }
        results[int(i)] = each.toScriptValue(m_values);
    }
    return results;
}

QScriptValue QtScriptHelper::call(const QString& name, int value)
{
    return call(name, QScriptValueList() << QScriptValue(value));
}

QScriptValue QtScriptHelper::call(const QString& name, bool value)
{
    return call(name, QScriptValueList() << QScriptValue(value));
}

QScriptValue QtScriptHelper::globalProperty(const QString& name) const
{
    QScriptValue result;
    // The variable may be a getter of the script: timed like a call.
    runTimed(name, [name](QScriptEngine& engine, QScriptValue&) { return engine.globalObject().property(name); },
             result);
    return result;
}

void QtScriptHelper::setHost(std::function<QVariantMap()> values)
{
    m_host = std::move(values);
}

bool QtScriptHelper::isBusy() const
{
    return m_worker->isBusy();
}
