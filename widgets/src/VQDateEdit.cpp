/*
 * A date editor that opens a calendar popup, starts on today's date and shows it centred as
 * year-month-day.
 */
#include "VQDateEdit.h"

#include "KXCalendarWidget.h"

VQDateEdit::VQDateEdit(const QString& objectName, QWidget* parent)
    : QDateEdit(parent)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    setCalendarPopup(true);
    setCalendarWidget(new KXCalendarWidget(QStringLiteral("KXCalendarWidget"), this));
    setDate(QDate::currentDate());
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setAlignment(Qt::AlignCenter);
}
