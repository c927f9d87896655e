#pragma once

#include "details/IServerRequest.h"

#include "BackendCommands.h"

#include <QString>

// One page of the tasks of a project.
class TaskListRequest : public ServerRequestBase
{
public:
    static constexpr int kCommand = CmdListTasks;

    TaskListRequest(const QString& userId, const QString& projectId, int page, int pageSize);
};
