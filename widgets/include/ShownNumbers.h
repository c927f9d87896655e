#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>
#include <QtGlobal>

// Numbers from a server as the windows show them. A count or a size below
// zero, or an area that is not a finite number or is below zero, cannot be
// true: it is shown as unknown, never as the number.

// What a window shows for a number it does not know: "-".
KXUI_EXPORT QString unknownNumberText();

// The count in decimal filled into format ("%1人"); unknownNumberText() alone
// below zero.
KXUI_EXPORT QString countText(qint64 count, const QString& format = QStringLiteral("%1"));

// A floor area (in ten thousands of square metres) with two decimals; an
// empty text for one that cannot be true.
KXUI_EXPORT QString floorAreaNumber(double area);
