/*
 * Hands out OTaskNote children of the owner in order, and creates a new one only when every
 * existing widget is in use.
 */
#include "Calendar/details/NotePool.h"

#include "Calendar/OTaskNote.h"

NotePool::NotePool(QWidget* owner)
    : m_owner(owner)
{
    m_widgets.reserve(16);
}

OTaskNote* NotePool::take()
{
    if (m_inUse == m_widgets.size())
        m_widgets.append(new OTaskNote(m_owner));
    return m_widgets.at(m_inUse++);
}

void NotePool::reset()
{
    for (OTaskNote* widget : m_widgets)
        widget->hide();
    m_inUse = 0;
}
