/*
 * A frameless, always-on-top panel, 290 pixels wide, lists RecommendItem rows under a title label.
 * Rows go through appendItem into an inner vertical layout and are also kept in m_items, and
 * resetItemList deletes them all. Outside OQTUTILS_BUILD, a row's click passes through
 * onItemClicked, which hides the panel and then re-emits itemClicked. In that build the keys also
 * work: Up and Down move m_current with wraparound, selectItem gives that row focus, and Return
 * clicks it. In OQTUTILS_BUILD a row's clicked signal is wired straight to itemClicked and there
 * is no keyboard handling.
 */
#include "RecommendListFrm.h"

#include "RecommendItem.h"
#include "VQLabel.h"

#include <QKeyEvent>
#include <QVBoxLayout>

RecommendListFrm::RecommendListFrm(QWidget* parent)
    : KXFrame(QStringLiteral("RecommendListFrm"), parent)
    , m_mainLayout(new QVBoxLayout(this))
    , m_itemLayout(new QVBoxLayout)
    , m_titleLabel(new VQLabel(QStringLiteral("RecommendListFrm_lbl"), this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedWidth(290);
    setMaximumHeight(215);

    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_titleLabel->setText(tr("you may be want to join"));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setFixedHeight(35);
    m_itemLayout->setContentsMargins(0, 0, 0, 0);
    m_itemLayout->setSpacing(0);
    m_mainLayout->addWidget(m_titleLabel);
    m_mainLayout->addLayout(m_itemLayout);
    // The trailing stretch keeps the rows packed under the title when the panel is taller than
    // they need.
    m_mainLayout->addStretch();
}

RecommendListFrm::~RecommendListFrm()
{
    // Rows are removed while m_itemLayout still exists, since resetItemList takes each one out of
    // that layout before deleting it.
    resetItemList();
    delete m_titleLabel;
    delete m_itemLayout;
    delete m_mainLayout;
}

#ifndef OQTUTILS_BUILD
void RecommendListFrm::addItem(const QString& text, const QString& toolTip, const int& number,
                               const QVariant& data)
{
    // An empty tooltip leaves the row without one.
    RecommendItem* item = appendItem(text, number, data);
    if (!toolTip.isEmpty())
        item->setToolTip(toolTip);
}
#else
void RecommendListFrm::addItem(const QString& text, const int& number, const QVariant& data)
{
    appendItem(text, number, data);
}
#endif

RecommendItem* RecommendListFrm::appendItem(const QString& text, const int& number, const QVariant& data)
{
    auto* item = new RecommendItem(text, number, data, this);
#ifndef OQTUTILS_BUILD
    connect(item, &RecommendItem::clicked, this, &RecommendListFrm::onItemClicked);
#else
    connect(item, &RecommendItem::clicked, this, &RecommendListFrm::itemClicked);
#endif
    m_itemLayout->addWidget(item);
    m_items.append(item);
    return item;
}

void RecommendListFrm::resetItemList()
{
    for (RecommendItem* item : qAsConst(m_items)) {
        m_itemLayout->removeWidget(item);
        delete item;
    }
    m_items.clear();
#ifndef OQTUTILS_BUILD
    // Indexing restarts at the first row, so a later key press never points past a shorter new
    // list.
    m_current = 0;
#endif
}

#ifndef OQTUTILS_BUILD
void RecommendListFrm::onItemClicked(QVariant itemData)
{
    hide();
    emit itemClicked(itemData);
}

void RecommendListFrm::focusInEvent(QFocusEvent* event)
{
    KXFrame::focusInEvent(event);
    // Each time the panel gains focus, the selection starts again at the first row; with no rows,
    // selectItem does nothing.
    m_current = 0;
    selectItem(m_current);
}

void RecommendListFrm::keyPressEvent(QKeyEvent* event)
{
    KXFrame::keyPressEvent(event);
    // Also keeps the modulo below from dividing by a zero size.
    if (m_items.isEmpty())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
        // Taken here: passed on, it would also press the window's default
        // button once the row's handler returns.
        event->accept();
        if (m_current >= 0 && m_current < m_items.size())
            m_items.at(m_current)->onLabelClicked(); // the row reports its value
        return;
    case Qt::Key_Down:
        // With 3 rows, Down from 2 gives (2+1)%3 = 0, back to the top.
        m_current = (m_current + 1) % m_items.size();
        break;
    case Qt::Key_Up:
        // With 3 rows, Up from 0 gives 3-1 = 2, the last row.
        m_current = m_current - 1 < 0 ? m_items.size() - 1 : m_current - 1;
        break;
    default:
        // Other keys are left unaccepted, so they travel on to the parent.
        return;
    }
    event->accept();
    selectItem(m_current);
}

void RecommendListFrm::selectItem(int index)
{
    // Only the row at index gets focus; an index outside the list clears focus from every row.
    for (int i = 0; i < m_items.size(); ++i) {
        if (i == index)
            m_items.at(i)->setFocus();
        else
            m_items.at(i)->clearFocus();
    }
}
#endif
