/*
 * A scroll area whose only content is a MemberListFrm, created without a parent and set as the
 * scrolled widget.
 */
#include "MemberScrollArea.h"

MemberScrollArea::MemberScrollArea(bool singleSelection, QWidget* parent)
    : KXScrollArea(parent)
    , m_list(new MemberListFrm(singleSelection, nullptr))
{
    setWidget(m_list);
}
