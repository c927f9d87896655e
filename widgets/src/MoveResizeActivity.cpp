/*
 * Gives a frameless widget dragging and edge resizing from the mouse events its owner forwards. A
 * move with no button held finds which edge or corner band the pointer is in, sets the cursor, and
 * grabs the mouse while in a band. A left press either keeps that band for resizing or stores the
 * drag offset in DragMover; moves with the button held then resize through resizeTo or move the
 * widget. Release ends a resize, gives back the grab and resets the cursor, so the calls must come
 * in press, move, release order from the same widget.
 */
#include "MoveResizeActivity.h"

#include "details/DragMover.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// Width of the resize band along each edge, beyond the edge pixel itself.
constexpr int kBand = 2;

// Both ends are inclusive.
bool within(int value, int low, int high)
{
    return low <= value && value <= high;
}

} // namespace

#ifndef OQTUTILS_BUILD
// Without movable no DragMover exists, so presses and moves outside a band do nothing.
MoveResizeActivity::MoveResizeActivity(QWidget* widget, bool movable)
    : m_widget(widget)
    , m_dragMover(movable ? new DragMover(widget) : nullptr)
{
}
#else
// This build always creates a DragMover, so its press and move paths skip the null check.
MoveResizeActivity::MoveResizeActivity(QWidget* widget)
    : m_widget(widget)
    , m_dragMover(new DragMover(widget))
{
}
#endif

// Each copy owns its own DragMover, so destroying one never frees the other's.
MoveResizeActivity::MoveResizeActivity(const MoveResizeActivity& other)
    : m_region(other.m_region)
    , m_widget(other.m_widget)
    , m_dragMover(other.m_dragMover ? new DragMover(*other.m_dragMover) : nullptr)
{
}

MoveResizeActivity& MoveResizeActivity::operator=(const MoveResizeActivity& other)
{
    if (this != &other) {
        // The copy is made before the old DragMover is deleted, so a failing allocation leaves
        // this object as it was.
        DragMover* copy = other.m_dragMover ? new DragMover(*other.m_dragMover) : nullptr;
        delete m_dragMover;
        m_dragMover = copy;
        m_region = other.m_region;
        m_widget = other.m_widget;
    }
    return *this;
}

MoveResizeActivity::~MoveResizeActivity()
{
    delete m_dragMover;
}

#ifndef OQTUTILS_BUILD
// Returns true only for a non-left button; a left press grabs the mouse for a resize, or records
// the pointer's offset from the frame's top-left for a move.
bool MoveResizeActivity::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return true;
    if (m_region != None)
        m_widget->grabMouse();
    else if (m_dragMover)
        m_dragMover->pressOffset = event->globalPos() - m_widget->frameGeometry().topLeft();
    return false;
}
#else
void MoveResizeActivity::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Marks that the drag began with a left press here; moves with the button held but no such
    // press are ignored below.
    m_dragStarted = true;
    if (m_region == None)
        m_dragMover->pressOffset = event->globalPos() - m_widget->frameGeometry().topLeft();
}
#endif

void MoveResizeActivity::mouseReleaseEvent(QMouseEvent* event)
{
#ifdef OQTUTILS_BUILD
    if (event->button() == Qt::LeftButton)
        m_dragStarted = false;
#endif
    // A release outside a resize leaves the grab and cursor alone, since region() manages both
    // while no button is held.
    if (event->button() != Qt::LeftButton || m_region == None)
        return;
    m_widget->releaseMouse();
    m_widget->setCursor(Qt::ArrowCursor);
    m_region = None;
}

void MoveResizeActivity::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPos();
    // With no button held the move only updates the band, the cursor and the grab.
    if (!(event->buttons() & Qt::LeftButton)) {
        region(global);
        return;
    }
    if (m_region != None) {
        resizeTo(global);
        return;
    }
#ifdef OQTUTILS_BUILD
    if (!m_dragStarted)
        return;
#endif
    if (m_dragMover) {
        // Subtracting the stored offset keeps the same point of the frame under the pointer while
        // dragging.
        m_widget->move(global - m_dragMover->pressOffset);
        event->accept();
    }
}

// Recomputed on every move without a button; it both grabs and releases the mouse, so the grab
// lasts only while the pointer stays in a band.
int MoveResizeActivity::region(const QPoint& globalPos)
{
    const QPoint tl = m_widget->mapToGlobal(m_widget->rect().topLeft());
    const QPoint br = m_widget->mapToGlobal(m_widget->rect().bottomRight());
    const int x = globalPos.x();
    const int y = globalPos.y();
    const bool left = within(x, tl.x(), tl.x() + kBand);
    const bool right = within(x, br.x() - kBand, br.x());
    const bool top = within(y, tl.y(), tl.y() + kBand);
    const bool bottom = within(y, br.y() - kBand, br.y());

    Qt::CursorShape cursor = Qt::ArrowCursor;
    // Corners are tested before edges, so a point in two bands gets a diagonal cursor and a corner
    // region.
    if (left && top) {
        m_region = TopLeft;
        cursor = Qt::SizeFDiagCursor;
    } else if (right && bottom) {
        m_region = BottomRight;
        cursor = Qt::SizeFDiagCursor;
    } else if (left && bottom) {
        m_region = BottomLeft;
        cursor = Qt::SizeBDiagCursor;
    } else if (right && top) {
        m_region = TopRight;
        cursor = Qt::SizeBDiagCursor;
    } else if (left) {
        m_region = Left;
        cursor = Qt::SizeHorCursor;
    } else if (right) {
        m_region = Right;
        cursor = Qt::SizeHorCursor;
    } else if (top) {
        m_region = Top;
        cursor = Qt::SizeVerCursor;
    } else if (bottom) {
        m_region = Bottom;
        cursor = Qt::SizeVerCursor;
    } else {
        m_region = None;
    }

    m_widget->setCursor(cursor);
    if (m_region == None)
        m_widget->releaseMouse();
    else
        m_widget->grabMouse();
    return m_region;
}

// Edges are moved in global coordinates and set back with setGeometry.
void MoveResizeActivity::resizeTo(const QPoint& g)
{
    const QPoint tl = m_widget->mapToGlobal(m_widget->rect().topLeft());
    const QPoint br = m_widget->mapToGlobal(m_widget->rect().bottomRight());
    QRect r(tl, br);

    // Moving the left or top edge keeps the opposite edge; unless the rule says
    // otherwise it stops while the window would not exceed its minimum size.
    auto moveLeftGuarded = [&] {
        // Example: right edge at 500, minimum width 150: the pointer at 340 moves the left edge
        // (160 > 150), but at 360 it does not (140).
        if (br.x() - g.x() > m_widget->minimumWidth())
            r.setLeft(g.x());
    };
    auto moveTopGuarded = [&] {
        if (br.y() - g.y() > m_widget->minimumHeight())
            r.setTop(g.y());
    };

    switch (m_region) {
    case Top:
        moveTopGuarded();
        break;
    case Bottom:
        // Bottom and right edges set the size from the fixed top-left: top-left x 100 and pointer
        // x 400 give width 300.
        r.setHeight(g.y() - tl.y());
        break;
    case Left:
        moveLeftGuarded();
        break;
    case Right:
        r.setWidth(g.x() - tl.x());
        break;
    case TopLeft:
        moveLeftGuarded();
        moveTopGuarded();
        break;
    case BottomLeft:
        // These corners move the left or top edge without the minimum-size check used by the
        // lambdas.
        r.setLeft(g.x());
        r.setHeight(g.y() - tl.y());
        break;
    case BottomRight:
        r.setWidth(g.x() - tl.x());
        r.setHeight(g.y() - tl.y());
        break;
    case TopRight:
        r.setWidth(g.x() - tl.x());
        r.setTop(g.y());
        break;
    default:
        return;
    }
    m_widget->setGeometry(r);
}
