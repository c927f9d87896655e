#pragma once

#include <QDate>
#include <QRect>
#include <QWidget>

// One day column of the week calendar: weekday and date in the header, a
// corner mark on today's column, the notes' ground below.
class ODayWidget : public QWidget
{
    Q_OBJECT
public:
    static const int kHeaderHeight = 100;

    explicit ODayWidget(QWidget* parent);

    void setDate(const QDate& day);
    const QDate& date() const { return m_date; }
    bool isToday() const { return m_isToday; }
    // The part of r below the header.
    static QRect contentRect(const QRect& r);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isToday = false;
    QDate m_date;
};
