#pragma once

#include "KXUIUtilityGlobal.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QWidget>

// Marks one milestone on a time line: a thin red line at the right edge and the
// milestone's name written upwards beside it. The caller sets the height.
class KXUI_EXPORT MilestoneWdt : public QWidget
{
    Q_OBJECT
public:
    MilestoneWdt(const QString& text, const QDate& date, QWidget* parent = nullptr);

    // Width follows from the line and the rotated text; heights of 0 or less are ignored.
    void setWidgetHeight(const int& height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
    int m_margin;
};
