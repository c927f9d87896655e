#pragma once

#include "helper/QtScriptHelper.h"

#include <QString>

class QObject;

// Base of the widgets that take layout values from a script: loads
// "script/<fileName>" of the program folder when the widget is made and shows
// the widget to the script's functions as this.mainWindow, a plain object of
// values read before each call: "objectName", and for a widget "width" and
// "height". A widget whose script is missing or fails works on with invalid
// values.
class JSAble
{
public:
    JSAble(const QString& fileName, QObject* host);
    ~JSAble();

    JSAble(const JSAble&) = delete;
    JSAble& operator=(const JSAble&) = delete;

    QtScriptHelper& scriptRunner() { return m_script; }

private:
    QtScriptHelper m_script;
};
