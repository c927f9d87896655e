#pragma once

#include "ProjectFeedGlobal.h"
#include "details/AbsContentWdt.h"

class QHBoxLayout;
class VQLabel;

// The content of a weather record: the weather, the project and the day, and
// a reminder at the right end. Its object name is the weather's name, by
// which the style sheet chooses its look.
class PROJECTFEED_TEST_EXPORT WeatherForecastWdt : public AbsContentWdt
{
    Q_OBJECT
public:
    WeatherForecastWdt(const QVariantHash& content, QWidget* parent);
    ~WeatherForecastWdt() override;

    void initContent() override;

    // "Cloudy" for 0 and every unknown type, "ThunderShower" for 1.
    static QString weatherName(int type);

private:
    VQLabel* m_weatherLabel = nullptr;
    VQLabel* m_projectTimeLabel = nullptr;
    VQLabel* m_reminderLabel = nullptr;
    QHBoxLayout* m_layout;
};
