/*
 * Accepts a note when the user is its task's sponsor or one of its members; a note with no task is
 * rejected.
 */
#include "Task/RelateWithMeFilter.h"

#include "IDVNTask.h"

RelateWithMeFilter::RelateWithMeFilter(const QString& userId)
    : m_userId(userId)
{
}

bool RelateWithMeFilter::accept(const STaskNote& note)
{
    if (!note.task)
        return false;
    if (note.task->sponsor().uin == m_userId)
        return true;
    for (const ProjectMember& receiver : note.task->members()) {
        if (receiver == m_userId)
            return true;
    }
    return false;
}

QString RelateWithMeFilter::name()
{
    return QStringLiteral("RelateWithMeFilter");
}
