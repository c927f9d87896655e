#include "VQMenu.h"

#include <QActionEvent>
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
    m_marked.insert(action);
}

void VQMenu::cancelNeedUpdate(QAction* action)
{
    m_marked.erase(action);
}

void VQMenu::actionEvent(QActionEvent* event)
{
    // An action taken out of the menu (or deleted, which takes it out first)
    // loses its mark, so no stale pointer is ever drawn.
    if (event->type() == QEvent::ActionRemoved)
        m_marked.erase(event->action());
    QMenu::actionEvent(event);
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
    // Re-applying the style under a style sheet sets the menu's palette, and a
    // new palette asks for another paint; the paint under way already draws
    // what the style shows, so that request is not made. (setUpdatesEnabled()
    // would ask for a paint itself when switched back on.)
    const bool updatesWereOff = testAttribute(Qt::WA_UpdatesDisabled);
    m_restyling = true;
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setProperty("update_type", value);
    setStyle(style());
    setAttribute(Qt::WA_UpdatesDisabled, updatesWereOff);
    m_restyling = false;
}

void VQMenu::changeEvent(QEvent* event)
{
    // The style changes twice in every paint that draws marks and ends as it
    // began; reacting to it (new geometry, another paint) would repaint the
    // menu endlessly.
    if (m_restyling)
        return;
    QMenu::changeEvent(event);
}
