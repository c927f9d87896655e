#pragma once

#include "details/ICmdHandler.h"

// The reply to the task-list request: one task merge for the project of its
// first task; nothing for an empty list, so no local task is removed then.
// The requests ask for one page of pageSize tasks: a reply that fills it may
// leave out tasks on later pages, so its merge removes no local task.
class TaskHandler : public ICmdHandler
{
public:
    explicit TaskHandler(int pageSize);

    void handle(pb_clt_t_user* reply, DBCommandList& out) override;

private:
    int m_pageSize;
};
