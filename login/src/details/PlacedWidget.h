#pragma once

#include <QRect>
#include <QString>

// widget named name (its style sheet's selector) at geometry in its parent,
// for the sign-in windows' fixed layouts; returns widget.
template <class W>
W* placed(W* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}
