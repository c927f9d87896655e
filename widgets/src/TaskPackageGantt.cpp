#include "TaskPackageGantt.h"

#include <QPainter>
#include <QPolygon>

TaskPackageGantt::TaskPackageGantt(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    // A plain widget draws a style sheet's background only when told to.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgb(102, 102, 102)"));
    setAutoFillBackground(true);
    setFixedHeight(25);
}

TaskPackageGantt::~TaskPackageGantt() = default;

void TaskPackageGantt::paintEvent(QPaintEvent*)
{
    // Measured from the whole widget, so a partial repaint draws the same band.
    const QRect r = rect();
    const int band = static_cast<int>(r.height() * 0.55);
    const int point = r.height() - band;
    // The side of an equilateral triangle as high as the point.
    const double side = point / 0.866025404;
    const int right = r.right();
    const int left = r.left();
    const int bandBottom = r.top() + band;
    const QPolygon outline({
        r.topLeft(),
        QPoint(right, r.top()),
        QPoint(right, bandBottom),
        QPoint(static_cast<int>(right - 0.5 * side), r.height()),
        QPoint(static_cast<int>(right - side), bandBottom),
        QPoint(static_cast<int>(left + side), bandBottom),
        QPoint(static_cast<int>(left + 0.5 * side), r.height()),
        QPoint(left, bandBottom),
    });
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QColor(0, 0, 0, 150), Qt::SolidPattern));
    painter.drawPolygon(outline);
}
