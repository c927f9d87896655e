#pragma once

#include "KXUIUtilityGlobal.h"

#include <QCalendarWidget>

// The calendar of the library's date pop-ups: short day names, no week
// numbers, no grid; the style sheet draws the month buttons.
class KXUI_EXPORT KXCalendarWidget : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit KXCalendarWidget(const QString& objectName = QStringLiteral("KXCalendarWidget"),
                              QWidget* parent = nullptr);
};
