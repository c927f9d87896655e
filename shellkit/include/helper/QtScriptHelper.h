#pragma once

#include <QScriptEngine>
#include <QScriptValue>
#include <QScriptValueList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class ScriptWorker;

// Runs one layout script of the program folder's "script" folder in an engine
// of its own: evaluates the file once, reads the script's global variables and
// calls the functions of the value the file evaluates to (its module), with
// the module as this-object. Used on the user-interface thread.
//
// The scripts come from the installation, not from us, so they are held
// short: only files inside the script folder that group and others cannot
// write are run, and the engine runs on a thread of its own (ScriptWorker).
// Each evaluation, call or read is stopped after about a second, the script
// left as written, and the user-interface thread waits for it a little longer
// at most: a run that is still in one long built-in call by then gives an
// invalid value, and until it has ended every further use of this script
// gives an invalid value at once. Nothing runs the event loop meanwhile, so a
// layout pass stays a layout pass. A stopped run leaves the script as just
// loaded: its engine is replaced by a fresh one that evaluates the file again
// (so the script's own variables start over), and later runs go on normally.
//
// What the script's functions see of their host is the plain object
// this.mainWindow, made afresh before each call from setHost()'s values.
class QtScriptHelper
{
public:
    QtScriptHelper();
    ~QtScriptHelper();

    QtScriptHelper(const QtScriptHelper&) = delete;
    QtScriptHelper& operator=(const QtScriptHelper&) = delete;

    // Evaluates the script file at path (inside the script folder); true when
    // it ran without an uncaught exception and in time.
    bool load(const QString& path);

    // The module's function name called with args; an invalid value when there
    // is no such function or the run was stopped, the exception value when it
    // threw. Arguments are taken as plain values (numbers, texts, lists, maps).
    QScriptValue call(const QString& name, const QScriptValueList& args = QScriptValueList());
    QScriptValue call(const QString& name, int value);
    QScriptValue call(const QString& name, bool value);

    // A global variable of the script; invalid when it defines none.
    QScriptValue globalProperty(const QString& name) const;

    // The values of this.mainWindow (names to numbers or texts), asked for
    // before each call.
    void setHost(std::function<QVariantMap()> values);

    // Whether a run that overran its wait still occupies the script's engine.
    bool isBusy() const;

    // How long one evaluation or call may run, and how long the caller waits
    // for it at most.
    static constexpr int kTimeLimitMs = 1000;
    static constexpr int kWaitLimitMs = kTimeLimitMs + 250;

private:
    using Job = std::function<QScriptValue(QScriptEngine&, QScriptValue& module)>;
    // Runs job timed on the engine's thread; false when it was stopped or
    // could not run. what names it in the log. setUp: the job evaluates the
    // script, and runs again on the fresh engine that follows a stop; any
    // other job calls a function or reads a value.
    bool runTimed(const QString& what, const Job& job, QScriptValue& result, bool setUp = false) const;

    std::function<QVariantMap()> m_host;
    std::unique_ptr<ScriptWorker> m_worker;
    // Holds the values handed back to the caller; runs no script code.
    mutable QScriptEngine m_values;
};
