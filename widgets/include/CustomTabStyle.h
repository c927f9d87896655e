#pragma once

#include "KXUIUtilityGlobal.h"

#include <QMap>
#include <QProxyStyle>

class QTabBar;

// The style of the project page's vertical tab bar (five tabs stacked on the
// left, of equal height). It paints each tab's icon and title, marks the
// current tab with a blue bar, lines the bar's right edge except beside the
// current tab, and puts a red count badge ("99+" above 99) on tabs with news.
class KXUI_EXPORT CustomTabStyle : public QProxyStyle
{
public:
    explicit CustomTabStyle(QTabBar* tabBar);

    // The badge count of a tab; 0 shows none. The caller repaints.
    void setCount(int index, int count);
    int count(int index) const { return m_counts.value(index); }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    void drawBadge(QPainter* painter, const QRect& rect, int count) const;

    QMap<int, QString> m_icons;
    QMap<int, QString> m_currentIcons;
    QMap<int, QString> m_titles;
    QMap<int, int> m_counts;
    QTabBar* m_tabBar;
};
