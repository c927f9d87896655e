#include "MilestoneWdt.h"

#include "NeutralisedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>

MilestoneWdt::MilestoneWdt(const QString& text, const QDate& date, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_text(neutralisedText(text))
    , m_color(255, 0, 0, 150)
    , m_margin(3)
{
    m_font.setFamily(QStringLiteral("微软雅黑"));
    m_font.setPixelSize(15);
    // A plain widget draws a style sheet's background only when told to.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255)"));
    setAutoFillBackground(true);
    // The event is the user's text: shown as text, never as markup.
    setToolTip(Qt::convertFromPlainText(tr("%1 %2").arg(date.toString(QStringLiteral("yyyy-MM-dd")), m_text),
                                        Qt::WhiteSpaceNoWrap));
}

void MilestoneWdt::setWidgetHeight(const int& height)
{
    if (height <= 0)
        return;
    int width = 2 * m_margin;
    if (!m_text.isEmpty())
        width += QFontMetrics(m_font).height();
    resize(width, height);
}

void MilestoneWdt::paintEvent(QPaintEvent*)
{
    // Positions come from the whole widget: a partial repaint (an exposed strip)
    // must draw the same picture, clipped, not a second line at the strip's edge.
    const QRect r = rect();
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QPen(m_color, 2, Qt::SolidLine));
    int x = r.right() - m_margin;
    painter.drawLine(x, r.top(), x, r.bottom());
    if (m_text.isEmpty())
        return;
    // The name runs bottom to top, its glyphs left of the line.
    x -= 2 * m_margin;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(m_font);
    QTransform transform;
    transform.translate(x, r.bottom() - 10);
    transform.rotate(-90);
    painter.setWorldTransform(transform);
    painter.drawText(0, 0, m_text);
}
