/*
 * A horizontal bar to which tool buttons and stretches are added at the front or the end. Each
 * button is reparented to the frame.
 */
#include "ToolbarFrame.h"

#include <QHBoxLayout>
#include <QToolButton>

ToolbarFrame::ToolbarFrame(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
}

ToolbarFrame::~ToolbarFrame() = default;

void ToolbarFrame::prependToolBtn(QToolButton* button)
{
    // A null button is ignored.
    if (!button)
        return;
    button->setParent(this);
    // Index 0, so each prepended button lands before those prepended earlier.
    m_layout->insertWidget(0, button);
}

void ToolbarFrame::appendToolBtn(QToolButton* button)
{
    if (!button)
        return;
    button->setParent(this);
    m_layout->addWidget(button);
}

void ToolbarFrame::prependStrech(int stretch)
{
    // A front stretch pushes the buttons toward the right end.
    m_layout->insertStretch(0, stretch);
}

void ToolbarFrame::appendStrech(int stretch)
{
    m_layout->addStretch(stretch);
}
