#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// A text written in the library's code (UTF-8 source text).
QString localText(const char* text);

// Sets a dynamic property the style sheet selects on and applies the style
// again, so that the new look shows at once.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);
