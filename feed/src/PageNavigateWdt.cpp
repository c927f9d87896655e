/*
 * Builds a pager bar with previous and next buttons, a row of kButtonCount page buttons between
 * two ellipsis labels, and a go-to box. The total item count and page size give the page count.
 * selectPage clamps the page, redraws and emits pageChanged. The first and last buttons always
 * show pages 1 and the last, while the middle buttons slide around the current page. Each page
 * button stores its number in a "page_index" property that the shared click slot reads back.
 */
#include "details/PageNavigateWdt.h"

#include "details/GotoPageFrm.h"

#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>

namespace {

// Both styles fix page buttons at 30 by 30; only the current page is highlighted.
const QString kSelectedStyle = QStringLiteral(
    "color:#4c4c4c; font:11pt \"微软雅黑\"; min-width:30px; max-width:30px; min-height:30px; max-height:30px; "
    "background:#e3edf6; border:1px solid #60b1e9;");
const QString kPlainStyle = QStringLiteral(
    "color:#999999; font:11pt \"微软雅黑\"; min-width:30px; max-width:30px; min-height:30px; max-height:30px;");

} // namespace

PageNavigateWdt::PageNavigateWdt(QWidget* parent)
    : KXFrame(QStringLiteral("PageNavigateWdt"), parent)
    , m_previous(new VQButton(QStringLiteral("VQButton"), this))
    , m_next(new VQButton(QStringLiteral("VQButton"), this))
    , m_goto(new GotoPageFrm(this))
    , m_buttonRow(new QHBoxLayout)
    , m_leftEllipsis(new VQLabel(QStringLiteral("PageNavigateWdt_apostropheLbl"), this))
    , m_rightEllipsis(new VQLabel(QStringLiteral("PageNavigateWdt_apostropheLbl"), this))
{
    m_previous->setMinimumWidth(70);
    m_previous->setText(tr("Previous Page"));
    m_next->setMinimumWidth(70);
    m_next->setText(tr("Next Page"));
    connect(m_previous, &QPushButton::clicked, this, &PageNavigateWdt::onPreviousPage);
    connect(m_next, &QPushButton::clicked, this, &PageNavigateWdt::onNextPage);
    connect(m_goto, &GotoPageFrm::gotoPage, this, qOverload<int>(&PageNavigateWdt::onGotoPage));

    for (VQLabel* ellipsis : {m_leftEllipsis, m_rightEllipsis}) {
        ellipsis->setText(QStringLiteral("..."));
        ellipsis->setAlignment(Qt::AlignCenter);
        ellipsis->hide();
    }
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new VQButton(QStringLiteral("PageNavigateWdt_pageIdxBtn"), this);
        connect(button, &QPushButton::clicked, this, qOverload<>(&PageNavigateWdt::onGotoPage));
        m_pageButtons << button;
    }
    // Page 1 is on the first button before any count is set.
    m_pageButtons.first()->setProperty("page_index", 1);
    m_pageButtons.first()->setText(QStringLiteral("1"));

    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(10);
    // The row runs: first button, left ellipsis, middle buttons, right ellipsis, last button.
    m_buttonRow->addWidget(m_pageButtons.first());
    m_buttonRow->addWidget(m_leftEllipsis);
    for (int i = 1; i < kButtonCount - 1; ++i)
        m_buttonRow->addWidget(m_pageButtons.at(i));
    m_buttonRow->addWidget(m_rightEllipsis);
    m_buttonRow->addWidget(m_pageButtons.last());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(20);
    layout->addStretch();
    layout->addWidget(m_previous);
    layout->addLayout(m_buttonRow);
    layout->addWidget(m_goto);
    layout->addWidget(m_next);
    layout->addStretch();

    reset();
}

int PageNavigateWdt::pageCount() const
{
    // Ceiling division: 45 items at 20 per page gives (45 + 19) / 20 = 3 pages. A zero or negative
    // total gives 0.
    return m_totalCount <= 0 ? 0 : (m_totalCount + m_pageSize - 1) / m_pageSize;
}

void PageNavigateWdt::reset()
{
    // Resetting emits no pageChanged.
    m_totalCount = 0;
    m_currentPage = 1;
    m_goto->setPageCount(0);
    for (VQButton* button : qAsConst(m_pageButtons))
        button->setVisible(false);
    m_leftEllipsis->hide();
    m_rightEllipsis->hide();
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
}

void PageNavigateWdt::setTotalCount(int count)
{
    // The current page is kept. If it now lies outside the range, updateButtons leaves the bar
    // unchanged.
    m_totalCount = count;
    m_goto->setPageCount(pageCount());
    updateButtons(m_currentPage);
}

void PageNavigateWdt::onPreviousPage()
{
    if (m_currentPage > 1)
        selectPage(m_currentPage - 1);
}

void PageNavigateWdt::onNextPage()
{
    if (m_currentPage < pageCount())
        selectPage(m_currentPage + 1);
}

void PageNavigateWdt::onGotoPage()
{
    // sender() is the page button clicked, and its property holds its page.
    if (QObject* button = sender())
        selectPage(button->property("page_index").toInt());
}

void PageNavigateWdt::onGotoPage(int idx)
{
    selectPage(idx);
}

void PageNavigateWdt::selectPage(int page)
{
    // A page past the end is the last one: the bar and the list always show
    // the same page.
    const int count = pageCount();
    // With 3 pages, 7 becomes 3 and 0 becomes 1. With no pages, only the lower bound of 1 applies.
    page = qMax(1, count > 0 ? qMin(page, count) : page);
    m_currentPage = page;
    updateButtons(page);
    emit pageChanged(page);
}

void PageNavigateWdt::updateButtons(int current)
{
    const int count = pageCount();
    // This also returns when there are no pages.
    if (current < 1 || current > count)
        return;
    // A gap appears at either side once the current page is at least five pages from that end.
    const bool leftGap = current - 5 >= 1;
    const bool rightGap = current + 5 <= count;
    m_previous->setEnabled(current != 1);
    m_next->setEnabled(current != count);

    if (count <= kButtonCount) {
        // When every page fits, button i shows page i + 1, and showPageOn hides buttons past the
        // count.
        for (int i = 0; i < kButtonCount; ++i)
            showPageOn(m_pageButtons.at(i), i + 1, current);
        m_leftEllipsis->hide();
        m_rightEllipsis->hide();
        return;
    }
    m_leftEllipsis->setVisible(leftGap);
    m_rightEllipsis->setVisible(rightGap);
    showPageOn(m_pageButtons.first(), 1, current);
    showPageOn(m_pageButtons.last(), count, current);
    // With gaps on both sides, the middle starts three before the current page: page 10 of 30
    // starts at 7. With only a left gap it ends near the last page: 27 of 30 starts at 23.
    // Otherwise it follows page 1.
    int first = 2;
    if (leftGap && rightGap)
        first = current - 3;
    else if (leftGap)
        first = count - 7;
    for (int i = 1; i < kButtonCount - 1; ++i)
        showPageOn(m_pageButtons.at(i), first + i - 1, current);
}

void PageNavigateWdt::showPageOn(VQButton* button, int page, int current)
{
    button->setProperty("page_index", page);
    button->setText(QString::number(page));
    // Pages past the count are hidden, and the style is set again on every redraw.
    button->setVisible(page <= pageCount());
    button->setStyleSheet(page == current ? kSelectedStyle : kPlainStyle);
}
