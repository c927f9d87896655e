#pragma once

#include "details/ICmdHandler.h"

// The reply to the task-list request: one task merge for the project of its
// first task; nothing for an empty list, so no local task is removed then.
class TaskHandler : public ICmdHandler
{
public:
    void handle(pb_clt_t_user* reply, DBCommandList& out) override;
};
