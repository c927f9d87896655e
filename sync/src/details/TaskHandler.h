#pragma once

#include "details/ICmdHandler.h"

// The reply to the task-list request: one task merge for the project that
// was asked for. Tasks of another project in the reply are left out (logged):
// the list says nothing about that project's other tasks. Nothing for an
// empty list, so no local task is removed then.
// The requests ask for one page of pageSize tasks: a reply that fills it may
// leave out tasks on later pages, so its merge removes no local task. Nor does
// a task list that no request waited for: nobody knows which project it is
// the whole list of.
class TaskHandler : public ICmdHandler
{
public:
    explicit TaskHandler(int pageSize);

    void handle(pb_clt_t_user* reply, const ReplyScope& scope, DBCommandList& out) override;

private:
    int m_pageSize;
};
