#pragma once

#include <QScriptEngine>
#include <QScriptValue>
#include <QScriptValueList>
#include <QString>

class ScriptTimeLimit;

// Runs one layout script of the program folder's "script" folder in an engine
// of its own: evaluates the file once, reads the script's global variables and
// calls the functions of the value the file evaluates to (its module), with
// the module as this-object.
//
// The scripts come from the installation, not from us, so they are held
// short: only files inside the script folder that group and others cannot
// write are run, and any evaluation or call that runs past about a second is
// stopped (without running the event loop, so a layout pass stays a layout
// pass).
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
    // is no such function, the exception value when it threw.
    QScriptValue call(const QString& name, const QScriptValueList& args = QScriptValueList());
    QScriptValue call(const QString& name, int value);
    QScriptValue call(const QString& name, bool value);

    // A global variable of the script; invalid when it defines none.
    QScriptValue globalProperty(const QString& name) const;

    // Logs the engine's uncaught exception with its backtrace.
    void reportError();

    QScriptEngine& engine() { return m_engine; }
    QScriptValue& module() { return m_module; }

    // How long one evaluation or call may run.
    static constexpr int kTimeLimitMs = 1000;

private:
    // The engine goes first, the module value after it.
    QScriptValue m_module;
    QScriptEngine m_engine;
    ScriptTimeLimit* m_timeLimit; // owned by the engine
};
