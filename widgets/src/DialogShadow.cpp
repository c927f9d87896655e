/*
 * Draws the white rounded panel and fading outline rings that give dialogs and notices their
 * shadow, and keeps the area outside the panel see-through. paintPanel is called from a widget's
 * painting: it fills the panel inset from the window's edges and strokes rings outward into that
 * margin. keepShadowMargin makes the window translucent when a compositor can blend it. Otherwise
 * it cuts the window to the panel with a mask that a PanelMask child reapplies on every resize.
 * findVequaWdt walks up a widget's parents looking for a class name.
 */
#include "DialogShadow.h"

#include "details/ShadowMargin.h"

#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <QX11Info>

#include <cmath>

namespace {

// The panels: inset from the window's edges, and their corners' roundness.
constexpr int kDialogInset = 10;
constexpr int kDialogRoundness = 6;
constexpr int kNoticeInset = 15;
constexpr int kNoticeRoundness = 10;

// The rounded rectangle of QPainterPath's old roundness scale (0-99 percent
// of half a side); one roundness is scaled so the corners come out round.
void addRoundRect(QPainterPath& path, const QRectF& r, int roundness)
{
    // The shorter side keeps the full roundness and the longer one is scaled down. For 200x100 at
    // 6, x gets 3 and y gets 6, and both come to 3 pixels because half the sides are 100 and 50.
    int xRound = roundness;
    int yRound = roundness;
    if (r.width() > r.height())
        xRound = int(roundness * r.height() / r.width());
    else
        yRound = int(roundness * r.width() / r.height());
    path.addRoundedRect(r, xRound, yRound, Qt::RelativeSize);
}

// The white panel of a window of size `size`, inset on every side.
QPainterPath panelPath(const QSize& size, int inset, int roundness)
{
    QPainterPath panel;
    panel.setFillRule(Qt::WindingFill);
    addRoundRect(panel, QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset), roundness);
    return panel;
}

// The panel and `rings` outlines around it, each one pixel further out.
void paintPanel(QWidget* widget, int inset, int roundness, const QColor& ringColor, int rings,
                int startAlpha)
{
    const int w = widget->width();
    const int h = widget->height();
    const QPainterPath panel = panelPath(widget->size(), inset, roundness);

    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(panel, QBrush(Qt::white));

    QColor color = ringColor;
    for (int i = 0; i < rings; ++i) {
        // Ring i lies i pixels outside the panel. With as many rings as the inset, as both callers
        // use, the last ring lies one pixel inside the window's edge.
        const int offset = inset - i;
        QPainterPath ring;
        ring.setFillRule(Qt::WindingFill);
        ring.addRoundedRect(QRectF(offset, offset, w - 2 * offset, h - 2 * offset), roundness, roundness,
                            Qt::RelativeSize);
        // Alpha falls with the square root of the ring's number and stops at 0. From 60, ring 1
        // gets 10 and ring 2 on are clear; from 150, ring 4 gets 50 and ring 9 reaches 0.
        const int alpha = int(startAlpha - 50 * std::sqrt(double(i)));
        color.setAlpha(alpha < 0 ? 0 : alpha);
        painter.setPen(color);
        painter.drawPath(ring);
    }
}

// Cuts its window to the panel on every resize.
class PanelMask : public QObject
{
public:
    explicit PanelMask(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        // The object name lets keepShadowMargin find an existing mask instead of adding a second
        // filter.
        setObjectName(name());
        window->installEventFilter(this);
    }

    static QString name() { return QStringLiteral("kx_panel_mask"); }

    void setPanel(int inset, int roundness)
    {
        m_inset = inset;
        m_roundness = roundness;
        apply();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            apply();
        // Returning false lets the resize reach the window as usual.
        return false;
    }

private:
    void apply()
    {
        m_window->setMask(QRegion(panelPath(m_window->size(), m_inset, m_roundness).toFillPolygon().toPolygon()));
    }

    QWidget* const m_window;
    int m_inset = 0;
    int m_roundness = 0;
};

bool composited()
{
    // Any platform but X11 is taken to composite; on X11 it needs a running compositing manager.
    return !QX11Info::isPlatformX11() || QX11Info::isCompositingManagerRunning();
}

void keepShadowMargin(QWidget* window, int inset, int roundness)
{
    if (composited()) {
        // With a compositor the margin stays transparent and the painted rings blend with what
        // lies behind.
        window->setAttribute(Qt::WA_TranslucentBackground);
        return;
    }
    auto* mask = static_cast<PanelMask*>(window->findChild<QObject*>(PanelMask::name(), Qt::FindDirectChildrenOnly));
    if (!mask)
        mask = new PanelMask(window);
    mask->setPanel(inset, roundness);
}

} // namespace

void keepDialogShadowMargin(QWidget* window)
{
    keepShadowMargin(window, kDialogInset, kDialogRoundness);
}

void keepNoticeShadowMargin(QWidget* window)
{
    keepShadowMargin(window, kNoticeInset, kNoticeRoundness);
}

extern "C" {

void drawVQDialogShadow(QWidget* widget)
{
    paintPanel(widget, kDialogInset, kDialogRoundness, Qt::black, 10, 60);
}

void drawShadow(QWidget* widget)
{
    paintPanel(widget, kNoticeInset, kNoticeRoundness, QColor(215, 219, 225), 15, 150);
}

QWidget* findVequaWdt(const QString& className, QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* candidate = widget;
    // Checks the widget itself and up to 100 ancestors. With no match it returns the widget passed
    // in, not null.
    for (int looked = 0; candidate && looked <= 100; ++looked, candidate = candidate->parentWidget()) {
        if (QLatin1String(candidate->metaObject()->className()) == className)
            return candidate;
    }
    return widget;
}
}
