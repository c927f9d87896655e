#pragma once

#include <QVariant>

class QWidget;

// Sets a dynamic property that the style sheet selects on and applies the
// style again at once, so the new look shows now.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);
