#include "helper/QtScriptHelper.h"

#include "AppLog.h"
#include "details/ScriptFiles.h"
#include "details/ScriptTimeLimit.h"
#include "details/ScriptWorker.h"

#include <QFile>
#include <QTextStream>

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
        [job, setUp](ScriptContext& context) {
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
        },
        kWaitLimitMs, outcome, setUp ? ScriptWorker::Use::SetUp : ScriptWorker::Use::Once);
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
    QVariantList values;
    for (const QScriptValue& arg : args)
        values << arg.toVariant();
    const QVariantMap host = m_host ? m_host() : QVariantMap();
    QScriptValue result;
    runTimed(name,
             [name, values, host](QScriptEngine& engine, QScriptValue& module) {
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
             },
             result);
    return result;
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
