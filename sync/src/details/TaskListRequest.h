#pragma once

#include "details/IServerRequest.h"

#include <QString>

// One page of the tasks of a project (command 851).
class TaskListRequest : public ServerRequestBase
{
public:
    static constexpr int kCommand = 851;

    TaskListRequest(const QString& userId, const QString& projectId, int page, int pageSize);
};
