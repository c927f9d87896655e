/*
 * A frameless dialog that passes each mouse press, move and release first to its
 * MoveResizeActivity, which drags and resizes it, then to the QWidget handler. The minimum size
 * set here is the limit that resizeTo's guarded edges respect.
 */
#include "OFramelessDlg.h"

#include "MoveResizeActivity.h"
#include "details/TruePosition.h"

#include <QMouseEvent>

OFramelessDlg::OFramelessDlg(QWidget* parent)
    : QDialog(parent)
#ifndef OQTUTILS_BUILD
    , m_activity(new MoveResizeActivity(this, true))
#else
    , m_activity(new MoveResizeActivity(this))
#endif
{
    // resizeTo stops the left and top edges at these minimums.
    setMinimumWidth(150);
    setMinimumHeight(100);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    // Tracking makes moves without a button arrive, which the activity needs to find the resize
    // bands.
    setMouseTracking(true);
    setAutoFillBackground(true);
    keepTruePosition(this);
#ifndef OQTUTILS_BUILD
    setModal(true);
#endif
}

OFramelessDlg::~OFramelessDlg()
{
    // The dialog owns the activity created in its constructor.
    delete m_activity;
}

void OFramelessDlg::mousePressEvent(QMouseEvent* event)
{
    m_activity->mousePressEvent(event);
    QWidget::mousePressEvent(event);
}

void OFramelessDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_activity->mouseReleaseEvent(event);
    QWidget::mouseReleaseEvent(event);
}

void OFramelessDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_activity->mouseMoveEvent(event);
    QWidget::mouseMoveEvent(event);
}
