/*
 * A scroll area of the same 290-pixel width wraps one RecommendListFrm. It forwards addItem and
 * resetItemList to the list and re-emits the list's itemClicked as its own. Its height is capped,
 * 220 or 400 in OQTUTILS_BUILD, so rows beyond that scroll.
 */
#include "RecommendScroll.h"

#include "RecommendListFrm.h"

namespace {

#ifndef OQTUTILS_BUILD
constexpr int kMaximumHeight = 220;
#else
constexpr int kMaximumHeight = 400;
#endif

} // namespace

RecommendScroll::RecommendScroll(QWidget* parent)
    : KXScrollArea(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_list = new RecommendListFrm(this);
    setWidget(m_list);
    // Signal to signal: a click chosen in the list reaches the scroll area's users unchanged.
    connect(m_list, &RecommendListFrm::itemClicked, this, &RecommendScroll::itemClicked);
    setFixedWidth(290);
    // The list itself may grow taller; this cap is what makes the scroll bar appear.
    setMaximumHeight(kMaximumHeight);
}

RecommendScroll::~RecommendScroll()
{
    delete m_list;
}

#ifndef OQTUTILS_BUILD
void RecommendScroll::addItem(const QString& text, const QString& toolTip, const int& number,
                              const QVariant& data)
{
    m_list->addItem(text, toolTip, number, data);
}
#else
void RecommendScroll::addItem(const QString& text, const int& number, const QVariant& data)
{
    m_list->addItem(text, number, data);
}
#endif

void RecommendScroll::resetItemList()
{
    m_list->resetItemList();
}
