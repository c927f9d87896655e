/*
 * Paints the labels of a vertical tab bar with five fixed tabs. Each tab has its own icon, a
 * second icon for when it is current, a title and an optional count badge. drawControl takes over
 * only the tab-label element: it finds the tab's index from its position and paints the current
 * tab's blue edge and separators, the title and the badge itself. It then hands a modified copy of
 * the option to the base style, which draws the chosen icon. setCount stores the badge number per
 * tab index, and a count of 0 shows no badge.
 */
#include "CustomTabStyle.h"

#include "ScreenPictures.h"
#include "SharedIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionTab>
#include <QTabBar>

namespace {

const QColor kCurrentBlue(0, 148, 241);
const QColor kSeparator(225, 228, 230);
const QColor kTitle(40, 58, 74);

QString fontFamily()
{
    return QStringLiteral("微软雅黑");
}

QString tabIcon(const char* name)
{
    return QStringLiteral(":/icon/resources/images/tableBar/") + QString::fromLatin1(name);
}

} // namespace

CustomTabStyle::CustomTabStyle(QTabBar* tabBar)
    : QProxyStyle(static_cast<QStyle*>(nullptr))
    , m_tabBar(tabBar)
{
    // Row order is the tab index: row 0 fills index 0 of the icon, current-icon and title maps.
    static const struct {
        const char* icon;
        const char* currentIcon;
        const char* title;
    } tabs[] = {
        {"project_dynamics.png", "project_dynamics(hover).png", "项目动态"},
        {"cloudfile.png", "cloudfile(hover).png", "项目云文件"},
        {"plan.png", "plan(hover).png", "任务"},
        {"Overview.png", "Overview(hover).png", "项目概览"},
        {"Individual.png", "Individual(hover).png", "与我相关"},
    };
    int index = 0;
    for (const auto& tab : tabs) {
        m_icons.insert(index, tabIcon(tab.icon));
        m_currentIcons.insert(index, tabIcon(tab.currentIcon));
        m_titles.insert(index, QString::fromUtf8(tab.title));
        ++index;
    }
}

void CustomTabStyle::setCount(int index, int count)
{
    m_counts.insert(index, count);
}

void CustomTabStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* tabOption = qstyleoption_cast<const QStyleOptionTab*>(option);
    // Every other element, and a label without a tab option, is drawn by the base style unchanged.
    if (element != CE_TabBarTabLabel || !tabOption) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    QStyleOptionTab tab(*tabOption);
    // The flags below apply to the copy the base style draws at the end.
    tab.shape = QTabBar::RoundedNorth; // the label lies flat although the tabs stand on the left
    tab.palette.setCurrentColorGroup(QPalette::Disabled);
    tab.state |= State_Sunken;
    tab.features |= QStyleOptionTab::HasFrame;

    const QRect rect = tab.rect;
    // Tabs are taken as equal in height and stacked from y 0. A tab 60 pixels high at y 120 is
    // index 2, and a zero height falls back to index 0.
    const int index = rect.height() ? rect.y() / rect.height() : 0;
    const bool current = m_tabBar && index == m_tabBar->currentIndex();

    if (current) {
        tab.icon = sharedIcon(m_currentIcons.value(index));
        painter->save();
        painter->setPen(QPen(kCurrentBlue, 4));
        // A 4-pixel blue bar runs along the left edge. Separator lines on the right edge run above
        // and below the tab but not beside it, so the current tab opens onto the page.
        painter->drawLine(rect.x() + 2, rect.y() + 2, rect.x() + 2, rect.bottom() - 2);
        painter->setPen(QPen(kSeparator, 1));
        const int barHeight = m_tabBar->height();
        painter->drawLine(rect.right(), 0, rect.right(), rect.top());
        painter->drawLine(rect.right(), rect.bottom(), rect.right(), barHeight);
        painter->restore();
    } else {
        tab.icon = sharedIcon(m_icons.value(index));
    }

    // Only its size is used, to place the title the same way whichever icon is drawn.
    const QPixmap iconPicture(m_icons.value(index));
    const QPen savedPen = painter->pen();
    const QFont savedFont = painter->font();
    painter->setPen(current ? kCurrentBlue : kTitle);
    QFont titleFont(fontFamily());
    titleFont.setPointSize(10);
    titleFont.setWeight(QFont::Normal);
    titleFont.setItalic(false);
    painter->setFont(titleFont);
    // The title starts 20 pixels past the icon's width, with its baseline the icon's height plus 4
    // pixels above the tab's bottom.
    painter->drawText(QPoint(rect.x() + iconPicture.width() + 20,
                             rect.y() + rect.height() - iconPicture.height() - 4),
                      m_titles.value(index));
    // Pen and font are put back so the base drawing below gets the painter as it came in.
    painter->setPen(savedPen);
    painter->setFont(savedFont);

    const auto count = m_counts.constFind(index);
    if (count != m_counts.constEnd() && count.value() != 0)
        drawBadge(painter, rect, count.value());

    QProxyStyle::drawControl(element, &tab, painter, widget);
}

void CustomTabStyle::drawBadge(QPainter* painter, const QRect& rect, int count) const
{
    const QPixmap badge = loadPicture(QStringLiteral(":/icon/resources/images/redpoint.png"));
    const QSize size = shownSize(badge);
    painter->save();
    painter->setPen(Qt::red);
    painter->setBrush(Qt::red);
    const QPoint at(rect.width() - size.width() - 20, rect.y() + rect.height() / 2 - size.height() / 2);
    painter->drawPixmap(at, badge);

    QFont badgeFont(fontFamily());
    badgeFont.setPixelSize(10);
    badgeFont.setBold(true);
    painter->setFont(badgeFont);
    painter->setPen(Qt::white);
    // Counts of 100 or more read 99+.
    const QString text = count >= 100 ? QStringLiteral("99+") : QString::number(count);
    // The text is centred on the badge picture, raised by one pixel.
    painter->drawText(QRect(at - QPoint(0, 1), size), Qt::AlignCenter, text);
    painter->restore();
}
