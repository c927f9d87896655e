/*
 * Date and time picker made of five combo boxes. Each item stores its number in Qt::UserRole, so
 * reading and selecting go by that number, not by row or text. The constructor fills years,
 * months, hours and stepped minutes. The day box is rebuilt by fillDays() when the month changes,
 * and when a year change alters the month's length. In date-only mode the hour and minute boxes
 * are hidden and labels carry unit suffixes. It starts at the current local time.
 */
#include "KXDateTimeEdit.h"

#include "DynamicComboxItemValueWidget.h"
#include "LocalClock.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

// For current year Y the year box lists Y-20 through Y+50, capped at kLastYear when OQTUTILS_BUILD
// is not defined.
constexpr int kYearsBack = 20;
constexpr int kYearsAhead = 50;
#ifndef OQTUTILS_BUILD
// The last year the system's 32-bit times reach.
constexpr int kLastYear = 2037;
#endif

// Any month outside 1 to 12 gives 30. That includes the 0 that entryNumber() returns for an empty
// box.
int daysInMonth(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return QDate::isLeapYear(year) ? 29 : 28;
    default:
        return 30;
    }
}

int entryNumber(const QComboBox* box)
{
    // 0 when the box has no current item.
    return box->currentData(Qt::UserRole).toInt();
}

void selectByNumber(QComboBox* box, int number)
{
    // When no item carries the number, such as a year outside the listed range, the selection
    // stays as it was.
    const int row = box->findData(number, Qt::UserRole, Qt::MatchExactly);
    if (row >= 0)
        box->setCurrentIndex(row);
}

} // namespace

struct KXDateTimeEdit::Boxes {
    DynamicComboxItemValueWidget* year;
    DynamicComboxItemValueWidget* month;
    DynamicComboxItemValueWidget* day;
    DynamicComboxItemValueWidget* hour;
    DynamicComboxItemValueWidget* minute;
    QHBoxLayout* layout;
    bool dateOnly;
    int minuteStep = 1;

    QString withUnit(int number, const QString& unit) const
    {
        // Unit suffixes appear only in date-only mode; the full editor shows bare numbers.
        return dateOnly ? QString::number(number) + unit : QString::number(number);
    }
};

KXDateTimeEdit::KXDateTimeEdit(bool dateOnly, QWidget* parent)
    : KXDateTimeEdit(QStringLiteral("no_border"), dateOnly, parent)
{
}

KXDateTimeEdit::KXDateTimeEdit(const QString& objectName, bool dateOnly, QWidget* parent)
    : KXFrame(parent)
    , d(new Boxes)
{
    d->year = new DynamicComboxItemValueWidget(this);
    d->month = new DynamicComboxItemValueWidget(this);
    d->day = new DynamicComboxItemValueWidget(this);
    d->hour = new DynamicComboxItemValueWidget(this);
    d->minute = new DynamicComboxItemValueWidget(this);
    const auto boxes = {d->year, d->month, d->day, d->hour, d->minute};
    if (!dateOnly) {
        for (auto* box : boxes)
            box->setPaddingLeft(false);
        d->year->setMinimumWidth(80);
    }
    d->dateOnly = dateOnly;
    d->layout = new QHBoxLayout;
    d->layout->setContentsMargins(6, 6, 6, 6);
    d->layout->setSpacing(15);
    for (auto* box : boxes)
        d->layout->addWidget(box);
    setLayout(d->layout);

    setObjectName(objectName);
    setAutoFillBackground(true);
    if (dateOnly) {
        d->hour->hide();
        d->minute->hide();
    }

    const QDateTime now = LocalClock::now();
    const int thisYear = now.date().year();
#ifndef OQTUTILS_BUILD
    const int lastYear = std::min(thisYear + kYearsAhead, kLastYear);
#else
    // The older build lists fifty years ahead, past 2037.
    const int lastYear = thisYear + kYearsAhead;
#endif
    for (int year = thisYear - kYearsBack; year <= lastYear; ++year)
        d->year->add(d->withUnit(year, tr("Year")), year);
    for (int month = 1; month <= 12; ++month)
        d->month->add(d->withUnit(month, tr("Month")), month);
    for (int hour = 0; hour < 24; ++hour)
        d->hour->add(QString::number(hour), hour);
    // Minutes start with a step of 1, so 0 to 59.
    refreshMinute();

    // Connected only after the boxes are filled, so filling them triggers no day rebuilds. The
    // setDateTime() call below fills the days through setDate().
    connect(d->month, SIGNAL(currentIndexChanged(int)), this, SLOT(onMonthChanged()));
    connect(d->year, SIGNAL(currentIndexChanged(int)), this, SLOT(onYearChanged()));
    setDateTime(now);
}

KXDateTimeEdit::~KXDateTimeEdit() = default;

void KXDateTimeEdit::refreshMinute()
{
    d->minute->clear();
    // A step of 15 gives 0, 15, 30 and 45. A step that does not divide 60, such as 7, ends at 56.
    for (int minute = 0; minute < 60; minute += d->minuteStep)
        d->minute->add(QString::number(minute), minute);
}

void KXDateTimeEdit::fillDays()
{
    // Reads the currently selected year and month, so those must be selected first.
    const int days = daysInMonth(entryNumber(d->year), entryNumber(d->month));
    // Clearing and adding again moves the day selection to the first item; callers that keep a day
    // select it again afterwards.
    d->day->clear();
    for (int day = 1; day <= days; ++day)
        d->day->add(d->withUnit(day, tr("Day")), day);
}

void KXDateTimeEdit::onMonthChanged()
{
    // A month change resets the day to the first of the month.
    fillDays();
}

void KXDateTimeEdit::onYearChanged()
{
    // Only February depends on the year. Its chosen day stays, or becomes the
    // month's last day, so the boxes never show 29 February of a common year.
    const int days = daysInMonth(entryNumber(d->year), entryNumber(d->month));
    // The same count means the month length is unchanged, such as a year change while March is
    // chosen, so the day is left alone.
    if (d->day->count() == days)
        return;
    const int chosen = entryNumber(d->day);
    fillDays();
    // Example: 29 February, then a common year. Days is 28 and chosen is 29, so day 28 is
    // selected.
    selectByNumber(d->day, std::min(chosen, days));
}

void KXDateTimeEdit::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    selectByNumber(d->year, date.year());
    selectByNumber(d->month, date.month());
    // Called directly, because choosing the month already selected emits no signal, yet the days
    // must fit the new year.
    onMonthChanged();
    selectByNumber(d->day, date.day());
}

QDate KXDateTimeEdit::date() const
{
    // An empty box or an impossible combination gives an invalid QDate.
    return QDate(entryNumber(d->year), entryNumber(d->month), entryNumber(d->day));
}

void KXDateTimeEdit::setDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return;
    setDate(dateTime.date());
    // Hour rows run 0 to 23 in order, so the hour is its own index. The minute index is minute /
    // step; for example, 37 with step 15 gives index 2, which is 30.
    d->hour->setCurrentIndex(dateTime.time().hour());
    d->minute->setCurrentIndex(dateTime.time().minute() / d->minuteStep);
}

QDateTime KXDateTimeEdit::dateTime() const
{
    return QDateTime(date(), QTime(entryNumber(d->hour), entryNumber(d->minute)));
}

void KXDateTimeEdit::setReadOnly(bool readOnly)
{
    for (auto* box : {d->year, d->month, d->day, d->hour, d->minute})
        box->setEnabled(!readOnly);
}

void KXDateTimeEdit::setMinuteStep(int step)
{
    // A step below 1 would never reach 60.
    if (step < 1)
        return;
    d->minuteStep = step;
    // Rebuilding moves the minute selection back to 0.
    refreshMinute();
}

#ifndef OQTUTILS_BUILD
void KXDateTimeEdit::setCurrentLater()
{
    const int thisYear = LocalClock::now().date().year();
    // Years are listed in ascending order, so removing from the front stops at the first year that
    // is not before the current one.
    while (d->year->count() > 0 && d->year->itemData(0, Qt::UserRole).toInt() < thisYear)
        d->year->removeItem(0);
}
#endif
