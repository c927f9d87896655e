#include "VQMenu.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace {

constexpr int kDotX = 15;
constexpr int kDotSize = 5;

} // namespace

VQMenu::VQMenu(QWidget* parent)
    : QMenu(parent)
{
}

VQMenu::~VQMenu() = default;

void VQMenu::setNeedUpdate(QAction* action)
{
    if (!action || !m_marked.insert(action).second)
        return;
    // An action deleted while marked must not be drawn later.
    connect(action, &QObject::destroyed, this, [this, action] { m_marked.erase(action); });
}

void VQMenu::cancelNeedUpdate(QAction* action)
{
    if (m_marked.erase(action))
        disconnect(action, &QObject::destroyed, this, nullptr);
}

bool VQMenu::event(QEvent* event)
{
    // Popup menus on other systems draw a drop shadow that has to be taken off
    // their window class once per process; X11 menus have no such class style,
    // so there is nothing to take off here.
    static bool shadowRemoved = false;
    if (event->type() == QEvent::WinIdChange && !shadowRemoved)
        shadowRemoved = true;
    return QMenu::event(event);
}

void VQMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    if (m_marked.empty())
        return;

    setUpdateType(1);
    QPainter painter(this);
    for (QAction* action : m_marked) {
        const QRect r = actionGeometry(action);
        if (!r.intersects(event->rect()))
            continue;
        painter.setClipRect(r);
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        option.rect = r;
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
        painter.setPen(QPen(Qt::red));
        painter.setBrush(QBrush(Qt::red));
        painter.drawEllipse(kDotX, r.top() + r.height() / 2 - 2, kDotSize, kDotSize);
    }
    setUpdateType(0);
}

void VQMenu::setUpdateType(int value)
{
    setProperty("update_type", value);
    setStyle(style());
}
