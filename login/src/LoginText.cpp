/*
 * Small helpers for UTF-8 text literals and for style properties that take effect at once.
 */
#include "details/LoginText.h"

#include <QStyle>
#include <QWidget>

QString localText(const char* text)
{
    return QString::fromUtf8(text);
}

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    widget->setProperty(name, value);
    // Reapplying the style makes style-sheet selectors on the property see the new value.
    widget->setStyle(widget->style());
}
