#include "TabWidget.h"

#include "CustomTabStyle.h"

#include <QTabBar>

TabWidget::TabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("TabWidget"));
    setTabPosition(QTabWidget::West);
    m_tabStyle = new CustomTabStyle(tabBar());
    tabBar()->setStyle(m_tabStyle);
}

TabWidget::~TabWidget()
{
    // The tab bar goes after this body; it must not keep a deleted style.
    tabBar()->setStyle(nullptr);
    delete m_tabStyle;
}

void TabWidget::setNeedUpdated(int index, int count)
{
    m_tabStyle->setCount(index, count);
    update();
}

int TabWidget::needUpdated(int index) const
{
    return m_tabStyle->count(index);
}
