/*
 * Builds a one-row weather forecast entry: the weather text, the project name joined by a dot to
 * the day as MM-dd, a stretch, and an optional reminder badge. The entry's object name is chosen
 * from the weather type, so the style can match the forecast.
 */
#include "details/WeatherForecastWdt.h"

#include "NeutralisedText.h"
#include "VQLabel.h"

#include <QDate>
#include <QHBoxLayout>

WeatherForecastWdt::WeatherForecastWdt(const QVariantHash& content, QWidget* parent)
    : AbsContentWdt(content, parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(30, 30, 20, 30);
    m_layout->setSpacing(20);
}

WeatherForecastWdt::~WeatherForecastWdt()
{
    delete m_weatherLabel;
    delete m_projectTimeLabel;
    delete m_reminderLabel;
}

QString WeatherForecastWdt::weatherName(int type)
{
    // Only type 1 gives "ThunderShower"; every other value gives "Cloudy", including a missing
    // type, which defaults to 0.
    return type == 1 ? QStringLiteral("ThunderShower") : QStringLiteral("Cloudy");
}

void WeatherForecastWdt::initContent()
{
    const QString project = neutralisedText(m_content.value(QStringLiteral("f_prj_name")).toString());
    const QString weather = m_content.value(QStringLiteral("f_weather_info")).toString();
    const QString date = m_content.value(QStringLiteral("f_date")).toString();
    const QString reminder = m_content.value(QStringLiteral("f_reminder_title")).toString();
    const int type = m_content.value(QStringLiteral("f_weather_type"), 0).toInt();

    setObjectName(weatherName(type));

    m_weatherLabel = new VQLabel(QStringLiteral("WeatherForecastWdt_Weather"), this);
    m_weatherLabel->setTextFormat(Qt::PlainText);
    m_weatherLabel->setText(weather);
    m_layout->addWidget(m_weatherLabel);

    // The date must be in yyyy-MM-dd form; any other form gives an invalid day, and the label then
    // shows the project name and a trailing dot only.
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    m_projectTimeLabel = new VQLabel(QStringLiteral("WeatherForecastWdt_ProjTime"), this);
    m_projectTimeLabel->setTextFormat(Qt::PlainText);
    m_projectTimeLabel->setText(project + QLatin1Char('.') + (day.isValid() ? day.toString(QStringLiteral("MM-dd")) : QString()));
    m_layout->addWidget(m_projectTimeLabel);
    m_layout->addStretch();

    // With no reminder the row ends at the stretch.
    if (reminder.isEmpty())
        return;
    m_reminderLabel = new VQLabel(QStringLiteral("WeatherForecastWdt_Mark"), this);
    m_reminderLabel->setTextFormat(Qt::PlainText);
    m_reminderLabel->setAlignment(Qt::AlignCenter);
    m_reminderLabel->setText(reminder);
    m_reminderLabel->adjustSize();
    // The badge is fixed at its text's size plus 20 pixels wide and 10 high, so the layout cannot
    // stretch it; for example, text measuring 60 × 20 gives an 80 × 30 badge.
    m_reminderLabel->setFixedSize(m_reminderLabel->width() + 20, m_reminderLabel->height() + 10);
    m_layout->addWidget(m_reminderLabel);
}
