/*
 * Keeps the placed notes of one layout pass and sizes the scroll bar from the lowest note bottom.
 * The bar's value, counted in thirds of a row, becomes the offset that the view subtracts from
 * each note's top.
 */
#include "Calendar/details/ORollController.h"

#include "Calendar/details/NotePlacer.h"
#include "Calendar/details/QTaskScrollBar.h"

#include <algorithm>

ORollController::ORollController(QTaskScrollBar* bar)
    : m_bar(bar)
{
    connect(m_bar, &QScrollBar::valueChanged, this, &ORollController::onBarMoved);
}

void ORollController::hideBar()
{
    m_bar->hide();
}

void ORollController::begin(int viewHeight, int contentTop)
{
    m_viewHeight = viewHeight;
    m_contentTop = contentTop;
    // Starting a pass drops the places of the one before.
    clear();
}

void ORollController::clear()
{
    m_notes.clear();
    m_lowestBottom = 0;
}

void ORollController::add(STaskNote* record, const QRect& geometry)
{
    m_notes.append({record, geometry});
    m_lowestBottom = qMax(m_lowestBottom, geometry.bottom());
}

bool ORollController::finish()
{
    const bool wasHidden = m_bar->isHidden();
    // For example, a view 600 high with a lowest bottom of 845 gives an overflow of 255. The range
    // maximum is then (255 / 128 + 1) * 3 = 6, and value 6 moves the notes up 256 pixels.
    const int overflow = m_lowestBottom - m_viewHeight + 10;
    if (overflow >= 1) {
        m_bar->setRange(0, (overflow / NotePlacer::kRowPitch + 1) * 3);
        m_bar->setValue(0);
        m_bar->show();
    } else {
        m_bar->hide();
    }
    return wasHidden != m_bar->isHidden();
}

void ORollController::wheel(QWheelEvent* event)
{
    if (!m_bar->isHidden())
        m_bar->wheel(event);
}

void ORollController::forget(const STaskNote* record)
{
    m_notes.erase(std::remove_if(m_notes.begin(), m_notes.end(),
                                 [record](const Placed& placed) { return placed.record == record; }),
                  m_notes.end());
}

int ORollController::offset() const
{
    // While the bar is hidden, the notes sit where they were placed.
    return m_bar->isHidden() ? 0 : (m_bar->value() * NotePlacer::kRowPitch) / 3;
}

void ORollController::onBarMoved(int)
{
    emit barMoved();
}
