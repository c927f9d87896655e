/*
 * Loads one script from the script folder, evaluates it once into a module value, and calls its
 * functions or reads its globals. Each run is wrapped in a TimedRun so the engine's time-limit
 * agent can abort it. After each run the abort flag is checked before the exception state, and an
 * aborted run gives an invalid value. Failures and timeouts are logged as debug messages.
 */
#include "helper/QtScriptHelper.h"

#include "details/AppLog.h"
#include "helper/ScriptBlockMarks.h"
#include "helper/ScriptFiles.h"
#include "helper/ScriptTimeLimit.h"

#include <QFile>
#include <QTextStream>

namespace {

// Runs one evaluation or call under the time limit.
class TimedRun
{
public:
    // Starts the limit when the object is made and stops it at scope exit, so every path out of a
    // timed block stops it.
    explicit TimedRun(ScriptTimeLimit& limit) : m_limit(limit) { m_limit.start(); }
    ~TimedRun() { m_limit.stop(); }

private:
    ScriptTimeLimit& m_limit;
};

void reportTimeout(const QString& what)
{
    qCDebug(lcApp).noquote() << "script stopped after" << QtScriptHelper::kTimeLimitMs << "ms:" << what;
}

} // namespace

QtScriptHelper::QtScriptHelper()
    : m_timeLimit(new ScriptTimeLimit(&m_engine, kTimeLimitMs))
{
    // The engine takes ownership of the agent, which is installed before any evaluation.
    m_engine.setAgent(m_timeLimit);
}

QtScriptHelper::~QtScriptHelper() = default;

bool QtScriptHelper::load(const QString& path)
{
    const QString root = ScriptFiles::folder() + QLatin1Char('/');
    // Only paths below the script folder are resolved, by their part after the root; any other
    // path leaves file empty and fails below.
    const QString file = path.startsWith(root) ? ScriptFiles::resolve(path.mid(root.size())) : QString();
    QFile script(file);
    if (file.isEmpty() || !script.open(QIODevice::ReadOnly)) {
        qCDebug(lcApp).noquote() << "open js file faield , fileName = " + path;
        return false;
    }
    QTextStream stream(&script);
    // Read as UTF-8 whatever the locale says.
    stream.setCodec("utf-8");
    const QString text = stream.readAll();
    script.close();

    {
        // The braces end the timing before the abort flag is read.
        TimedRun run(*m_timeLimit);
        m_module = m_engine.evaluate(markScriptBlocks(text), QString(), 1);
    }
    if (m_timeLimit->wasAborted()) {
        reportTimeout(path);
        // The half-run module is dropped so that later calls find no function.
        m_module = QScriptValue();
        return false;
    }
    if (m_engine.hasUncaughtException()) {
        reportError();
        return false;
    }
    return true;
}

QScriptValue QtScriptHelper::call(const QString& name, const QScriptValueList& args)
{
    QScriptValue result;
    bool isFunction = false;
    {
        // Reading the property may run a getter of the script: timed as well.
        TimedRun run(*m_timeLimit);
        QScriptValue function = m_module.property(name);
        isFunction = function.isFunction();
        if (isFunction)
            result = function.call(m_module, args);
    }
    if (m_timeLimit->wasAborted()) {
        reportTimeout(name);
        return QScriptValue();
    }
    // A missing or non-function property gives an invalid value without consulting the exception
    // state.
    if (!isFunction)
        return QScriptValue();
    // When the function threw, result holds the exception value, which is returned after logging.
    if (m_engine.hasUncaughtException())
        reportError();
    return result;
}

QScriptValue QtScriptHelper::call(const QString& name, int value)
{
    // Wraps the single value in a one-element argument list.
    return call(name, QScriptValueList() << QScriptValue(value));
}

QScriptValue QtScriptHelper::call(const QString& name, bool value)
{
    return call(name, QScriptValueList() << QScriptValue(value));
}

QScriptValue QtScriptHelper::globalProperty(const QString& name) const
{
    QScriptValue value;
    {
        // The variable may be a getter of the script: timed like a call.
        TimedRun run(*m_timeLimit);
        value = m_engine.globalObject().property(name);
    }
    if (m_timeLimit->wasAborted()) {
        reportTimeout(name);
        return QScriptValue();
    }
    return value;
}

void QtScriptHelper::reportError()
{
    // Debug level, which the program's log writes as ERROR.
    qCDebug(lcApp).noquote() << "evaluate js file faield , fileName = " + m_engine.uncaughtException().toString()
            + QStringLiteral("\n backtrace:") + m_engine.uncaughtExceptionBacktrace().join(QLatin1Char('\n'));
}
