#pragma once

#include "KXUIUtilityGlobal.h"

#include <QDate>
#include <QWidget>

#include <cstdint>

class QDateEdit;
class QToolButton;
class QVBoxLayout;

// A calendar date as the date field keeps it. The marker is 3 for a date
// taken from the calendar.
struct Date {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t marker = 0;
    std::int16_t year = 0;
};

// The unit of one arrow step; any other value steps by a day.
enum DateProperty : int { YearStep = 1, MonthStep = 2, DayStep = 3 };

// A date field with two small arrows beside it that move the date by one year,
// month or day and then emit updateDate(). Editing the date in the field
// changes the date without a signal.
class KXUI_EXPORT ODateModifyControl : public QWidget
{
    Q_OBJECT
public:
    ODateModifyControl(Date date, DateProperty unit, QWidget* parent);
    ~ODateModifyControl() override;

    Date getDate() const;
    void setDate(const Date& date);

signals:
    void updateDate();

public slots:
    void dateChanged(const QDate& date);
    void onToolButtonUp();
    void onToolButtonDown();

private:
    void step(int direction);
    void store(const QDate& date);

    DateProperty m_unit;
    QToolButton* m_upButton;
    QToolButton* m_downButton;
    Date m_date;
    QDateEdit* m_dateEdit;
    QVBoxLayout* m_buttonLayout;
};
