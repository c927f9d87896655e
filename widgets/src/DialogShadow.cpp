#include "DialogShadow.h"

#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace {

// The rounded rectangle of QPainterPath's old roundness scale (0-99 percent
// of half a side); one roundness is scaled so the corners come out round.
void addRoundRect(QPainterPath& path, const QRectF& r, int roundness)
{
    int xRound = roundness;
    int yRound = roundness;
    if (r.width() > r.height())
        xRound = int(roundness * r.height() / r.width());
    else
        yRound = int(roundness * r.width() / r.height());
    path.addRoundedRect(r, xRound, yRound, Qt::RelativeSize);
}

// The panel and `rings` outlines around it, each one pixel further out.
void paintPanel(QWidget* widget, int inset, int roundness, const QColor& ringColor, int rings,
                int startAlpha)
{
    const int w = widget->width();
    const int h = widget->height();
    QPainterPath panel;
    panel.setFillRule(Qt::WindingFill);
    addRoundRect(panel, QRectF(inset, inset, w - 2 * inset, h - 2 * inset), roundness);

    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(panel, QBrush(Qt::white));

    QColor color = ringColor;
    for (int i = 0; i < rings; ++i) {
        const int offset = inset - i;
        QPainterPath ring;
        ring.setFillRule(Qt::WindingFill);
        ring.addRoundedRect(QRectF(offset, offset, w - 2 * offset, h - 2 * offset), roundness, roundness,
                            Qt::RelativeSize);
        const int alpha = int(startAlpha - 50 * std::sqrt(double(i)));
        color.setAlpha(alpha < 0 ? 0 : alpha);
        painter.setPen(color);
        painter.drawPath(ring);
    }
}

} // namespace

extern "C" {

void drawVQDialogShadow(QWidget* widget)
{
    paintPanel(widget, 10, 6, Qt::black, 10, 60);
}

void drawShadow(QWidget* widget)
{
    paintPanel(widget, 15, 10, QColor(215, 219, 225), 15, 150);
}

QWidget* findVequaWdt(const QString& className, QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* candidate = widget;
    for (int looked = 0; candidate && looked <= 100; ++looked, candidate = candidate->parentWidget()) {
        if (QLatin1String(candidate->metaObject()->className()) == className)
            return candidate;
    }
    return widget;
}
}
