/*
 * Calendar with short day names, no week-number column and no grid. It adjusts QCalendarWidget's
 * own child widgets, found by their internal object names.
 */
#include "KXCalendarWidget.h"

#include <QLayout>
#include <QTextCharFormat>
#include <QToolButton>

KXCalendarWidget::KXCalendarWidget(const QString& objectName, QWidget* parent)
    : QCalendarWidget(parent)
{
    setObjectName(objectName);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    // Icon-only buttons without an icon: the style sheet gives their pictures.
    for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name))) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setIcon(QIcon());
        }
    }
    // Navigation bar margins: 10 on the left and right, 5 on the top and bottom.
    if (auto* bar = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar")))
        if (QLayout* layout = bar->layout())
            layout->setContentsMargins(10, 5, 10, 5);
    // Header cells get a solid white background; the format's other attributes stay as they were.
    QTextCharFormat header = headerTextFormat();
    header.setBackground(QBrush(Qt::white, Qt::SolidPattern));
    setHeaderTextFormat(header);
}
