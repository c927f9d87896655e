/*
 * Paints one day column: a grey header of kHeaderHeight (100) pixels split into a weekday half and
 * a date half, a white ground below it, and light grey borders. On today's column a blue triangle
 * with a white character sits in the top-right corner of the header's lower half. setDate()
 * decides whether the day is today at the moment it is called, so the mark stays as it was until
 * the date is set again.
 */
#include "Calendar/ODayWidget.h"

#include <QLocale>
#include <QPainter>
#include <QPolygon>

namespace {

QFont dayFont(const QFont& base, int pixelSize)
{
    QFont font = base;
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

ODayWidget::ODayWidget(QWidget* parent)
    : QWidget(parent)
    , m_date(QDate::currentDate())
{
    // With the 100-pixel header this leaves at least one pixel of ground.
    setMinimumHeight(101);
}

void ODayWidget::setDate(const QDate& day)
{
    m_date = day;
    // Worked out once here, not while painting.
    m_isToday = day == QDate::currentDate();
}

QRect ODayWidget::contentRect(const QRect& r)
{
    // E.g. r of (0, 0, 150, 600) gives (0, 100, 150, 500).
    return QRect(r.left(), r.top() + kHeaderHeight, r.width(), r.height() - kHeaderHeight);
}

void ODayWidget::paintEvent(QPaintEvent*)
{
    // The whole column is drawn from its own rectangle, so that a partial
    // repaint draws the same picture as a full one.
    const QRect r = rect();
    const QRect header(r.left(), r.top(), r.width(), kHeaderHeight);
    QPainter painter(this);

    painter.setPen(Qt::NoPen);
    painter.fillRect(header, QColor(0xf2, 0xf5, 0xf7));
    painter.fillRect(contentRect(r), Qt::white);

    painter.setPen(QPen(QColor(0xd7, 0xd7, 0xd7)));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(r.left(), 0, r.right(), 0);
    // The 50 matches kHeaderHeight / 2 only while the header is 100 pixels high; it boxes the
    // header's lower half.
    painter.drawRect(QRect(r.left(), 50, r.width(), 50));
    painter.drawRect(contentRect(r));

    if (m_isToday) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x00, 0x84, 0xe3));
        // QRect::right() is left + width - 1, so right() + 1 reaches the widget's edge; the
        // triangle is 35 wide and 34 high.
        painter.drawPolygon(QPolygon({QPoint(r.right() - 34, 50), QPoint(r.right() + 1, 50), QPoint(r.right() + 1, 84)}));
        painter.setPen(Qt::white);
        painter.setFont(dayFont(font(), 12));
        painter.drawText(QRect(r.right() - 17, 52, 17, 17), Qt::AlignCenter, QStringLiteral("今"));
    }

    painter.setFont(dayFont(font(), 14));
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // The weekday as the locale's short name in the upper half, the month and day in the lower
    // half.
    painter.drawText(QRect(r.left(), r.top(), r.width(), kHeaderHeight / 2), Qt::AlignCenter,
                     QLocale().toString(m_date, QStringLiteral("ddd")));
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(QRect(r.left(), r.top() + kHeaderHeight / 2, r.width(), kHeaderHeight / 2), Qt::AlignCenter,
                     m_date.toString(QStringLiteral("M月d日")));
}
