/*
 * Draws one Gantt row: a translucent bar m_progressWidth wide, an optional square head portrait,
 * then the user name. In paintEvent it resizes itself to fit those parts. The setters only store
 * values and do not call update, so a change shows at the next paint.
 */
#include "TaskGanttWdt.h"

#include "ScreenPictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

TaskGanttWdt::TaskGanttWdt(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_userName(QStringLiteral("testuser"))
    , m_headPortrait(QStringLiteral(":/icon/resources/images/header.png"))
    , m_ganttColor(0, 0, 0, 150)
    , m_progressWidth(-1)
    , m_spacing(3)
    , m_showHeader(false)
{
    m_font.setFamily(QStringLiteral("微软雅黑"));
    m_font.setPixelSize(15);
    m_font.setBold(true);
    setAutoFillBackground(true);
    // The row is 20 high, so the head portrait is drawn 20 by 20.
    setFixedHeight(20);
}

TaskGanttWdt::~TaskGanttWdt() = default;

void TaskGanttWdt::setUserName(const QString& name)
{
    m_userName = name;
}

void TaskGanttWdt::setHeadPortrait(const QString& path)
{
    m_headPortrait = path;
}

void TaskGanttWdt::setFont(const QFont& font)
{
    m_font = font;
}

void TaskGanttWdt::setGanttColor(const QColor& color)
{
    m_ganttColor = color;
}

void TaskGanttWdt::setProgressWidth(const int& width)
{
    m_progressWidth = width;
}

void TaskGanttWdt::setShowHeader(bool show)
{
    m_showHeader = show;
}

void TaskGanttWdt::paintEvent(QPaintEvent*)
{
    // Measured from the whole widget, so a partial repaint draws the same bar.
    const QRect r = rect();
    const int h = r.height();
    // A non-positive width takes the widget's current width at the first paint and keeps it from
    // then on.
    if (m_progressWidth <= 0)
        m_progressWidth = r.width();

    const QFontMetrics metrics(m_font);
    const int nameWidth = m_userName.isEmpty() ? 0 : metrics.horizontalAdvance(m_userName);
    // A 100-wide bar, spacing 3, a header at height 20 and a 40-wide name give 100+3+20+3+40 =
    // 166; the first spacing is counted even with no header and no name.
    int total = m_progressWidth + m_spacing;
    if (m_showHeader)
        total += h + m_spacing;
    total += nameWidth;
    // The width follows the parts while the height stays the same.
    resize(total, h);

    QPainter painter(this);
    QRect next(r.topLeft(), QSize(m_progressWidth, h));
    painter.fillRect(next, QBrush(m_ganttColor, Qt::SolidPattern));
    if (m_showHeader) {
        // next.right()+1 is the first pixel past the bar, and the spacing follows it.
        next = QRect(next.right() + 1 + m_spacing, r.top(), h, h);
        // loadPicture takes the @2x file on high-ratio screens.
        painter.drawPixmap(next, loadPicture(m_headPortrait));
    }
    if (!m_userName.isEmpty()) {
        painter.setFont(m_font);
        next = QRect(next.right() + 1 + m_spacing, r.top(), nameWidth, h);
        painter.drawText(next, Qt::AlignLeft | Qt::AlignVCenter, m_userName);
    }
}
