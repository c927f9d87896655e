/*
 * Sets a dynamic property, then unpolishes and repolishes the widget so that style-sheet rules
 * selecting on that property are applied again.
 */
#include "details/StyleRefresh.h"

#include <QStyle>
#include <QWidget>

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
