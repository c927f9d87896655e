/*
 * Lays out items left to right and wraps to a new row when the next item would pass the right
 * edge. Items keep their insertion order in m_items. setGeometry() places them, and
 * heightForWidth() runs the same pass without moving anything, so the reported height matches the
 * placement. A non-negative spacing is used as given; otherwise it comes from the parent widget's
 * style or the parent layout.
 */
#include "FlowLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

// Has no parent; it gets one once it is installed on a widget or nested in a layout.
FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items. Deleting a layout item does not delete the widget it wraps.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::horizontalSpacing() const
{
    // A negative m_hSpace asks for the parent's spacing. smartSpacing() may still return -1, and
    // doLayout() resolves that for each item.
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    // Lets the owning widget ask heightForWidth(), so wrapping onto more rows can raise its
    // height.
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    // Gives the widest single item plus margins, not the wrapped size of all items.
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    // The margins in force (the style's when they were left at -1).
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::doLayout(const QRect& rect, bool measureOnly) const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    // Items are placed inside the rectangle after the margins are removed.
    const QRect effective = rect.adjusted(left, top, -right, -bottom);
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;

    for (QLayoutItem* item : m_items) {
        const QWidget* widget = item->widget();
        int spaceX = horizontalSpacing();
        int spaceY = verticalSpacing();
        // Items without a widget (spacers, nested layouts) take the application
        // style's gap between two buttons.
        const QStyle* style = widget ? widget->style() : (parentWidget() ? parentWidget()->style() : nullptr);
        // -1 means neither a fixed value nor the parent gave a spacing. If no style is found
        // either, the clamps below turn it into 0.
        if (spaceX == -1 && style)
            spaceX = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        if (spaceY == -1 && style)
            spaceY = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        spaceX = std::max(spaceX, 0);
        spaceY = std::max(spaceY, 0);

        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // The first item of a row never moves down, however wide it is.
        if (nextX - spaceX > effective.right() && lineHeight > 0) {
            x = effective.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!measureOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // Height is measured from the rect top. For example, rect y 0, margins 9 and one row 20 high
    // give 9+20+9=38.
    return y + lineHeight - rect.y() + bottom;
}

int FlowLayout::smartSpacing(QStyle::PixelMetric metric) const
{
    // A layout's parent is either the widget it manages or an enclosing layout; the cast below
    // relies on that.
    QObject* owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(owner)->spacing();
}
