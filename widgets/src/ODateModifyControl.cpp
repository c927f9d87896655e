/*
 * A date field with two small arrow buttons beside it. The control keeps its own Date value;
 * typing in the QDateEdit stores each valid date quietly, while the arrows step by the configured
 * unit (year, month or day), store the result, show it and emit updateDate. Only the arrows emit
 * updateDate.
 */
#include "ODateModifyControl.h"

#include "SharedIcon.h"

#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QDate toQDate(const Date& date)
{
    // Out-of-range fields give an invalid QDate, which step() and QDateEdit both see.
    return QDate(date.year, date.month, date.day);
}

QToolButton* arrowButton(const QString& icon)
{
    auto* button = new QToolButton;
    button->setFixedHeight(15);
    button->setAutoRaise(true);
    button->setIcon(sharedIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("border: 1px solid white;"));
    return button;
}

} // namespace

ODateModifyControl::ODateModifyControl(Date date, DateProperty unit, QWidget* parent)
    : QWidget(parent)
    , m_unit(unit)
    , m_date(date)
{
    m_buttonLayout = new QVBoxLayout;
    m_buttonLayout->setSpacing(0);
    m_upButton = arrowButton(QStringLiteral(":/icon/resources/images/dateUp.png"));
    m_downButton = arrowButton(QStringLiteral(":/icon/resources/images/dateDown.png"));
    m_buttonLayout->addWidget(m_upButton);
    m_buttonLayout->addWidget(m_downButton);
    connect(m_upButton, SIGNAL(clicked()), this, SLOT(onToolButtonUp()));
    connect(m_downButton, SIGNAL(clicked()), this, SLOT(onToolButtonDown()));

    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setFixedHeight(35);
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    // The date is set after this connection, so a changed, valid date already passes through
    // store() during construction.
    connect(m_dateEdit, SIGNAL(dateChanged(QDate)), this, SLOT(dateChanged(QDate)));
    QFont font(QStringLiteral("微软雅黑"), 16);
    font.setBold(false);
    m_dateEdit->setFont(font);

    auto* row = new QHBoxLayout;
    row->addWidget(m_dateEdit);
    row->addLayout(m_buttonLayout);
    setLayout(row);

    m_dateEdit->setDate(toQDate(m_date));
}

ODateModifyControl::~ODateModifyControl() = default;

Date ODateModifyControl::getDate() const
{
    return m_date;
}

void ODateModifyControl::setDate(const Date& date)
{
    m_date = date;
    m_dateEdit->setDate(toQDate(date));
}

void ODateModifyControl::store(const QDate& date)
{
    m_date.year = static_cast<std::int16_t>(date.year());
    m_date.month = static_cast<std::uint8_t>(date.month());
    m_date.day = static_cast<std::uint8_t>(date.day());
    // Every stored date gets marker 3, whether it came from typing or from a step.
    m_date.marker = 3;
}

void ODateModifyControl::dateChanged(const QDate& date)
{
    // Invalid dates from the edit keep the last stored value.
    if (date.isValid())
        store(date);
}

void ODateModifyControl::onToolButtonUp()
{
    step(1);
}

void ODateModifyControl::onToolButtonDown()
{
    step(-1);
}

// direction is +1 or -1 from the buttons.
void ODateModifyControl::step(int direction)
{
    // A stored date that is no calendar date steps from the one shown.
    QDate date = toQDate(m_date);
    if (!date.isValid())
        date = m_dateEdit->date();
    switch (m_unit) {
    case YearStep:
        date = date.addYears(direction);
        break;
    case MonthStep:
        // QDate clamps the day: 31 January plus one month gives the last day of February.
        date = date.addMonths(direction);
        break;
    default:
        date = date.addDays(direction);
        break;
    }
    // A step that leaves QDate's range changes nothing and emits nothing.
    if (!date.isValid())
        return;
    store(date);
    // Setting the edit re-enters dateChanged, which stores the same date again.
    m_dateEdit->setDate(date);
    emit updateDate();
}
