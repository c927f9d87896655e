#pragma once

#include "KXFrame.h"
#include "KXUIUtilityGlobal.h"

#include <QDateTime>

#include <memory>

// Picks a date, or a date and a time, from a row of drop-down boxes (year,
// month, day, hour, minute) that follow the calendar: the day box holds the
// days of the chosen month, the year box twenty years back to fifty ahead
// (at most 2037), the minute box the multiples of the minute step.
class KXUI_EXPORT KXDateTimeEdit : public KXFrame
{
    Q_OBJECT
public:
    explicit KXDateTimeEdit(bool dateOnly = true, QWidget* parent = nullptr);
    KXDateTimeEdit(const QString& objectName, bool dateOnly, QWidget* parent);
    ~KXDateTimeEdit() override;

    // An invalid date changes nothing; a year or day the boxes do not list
    // leaves that box as it is.
    void setDate(const QDate& date);
    QDate date() const;
    // Shows the listed minute at or below the given one.
    void setDateTime(const QDateTime& dateTime);
    // Seconds and milliseconds are 0.
    QDateTime dateTime() const;

    void setReadOnly(bool readOnly);
    // Steps below 1 are refused.
    void setMinuteStep(int step);
    // Drops the years before the current one.
#ifndef OQTUTILS_BUILD
    void setCurrentLater();
#endif

protected slots:
    void onMonthChanged();

private slots:
    void onYearChanged();

private:
    struct Boxes;
    void refreshMinute();
    void fillDays();

    std::unique_ptr<Boxes> d;
};
