/*
 * Builds the task-list request; the order of the addArgs_s calls fixes the argument positions:
 * user id, project id, page, page size and a trailing 0.
 */
#include "details/TaskListRequest.h"

TaskListRequest::TaskListRequest(const QString& userId, const QString& projectId, int page, int pageSize)
    : ServerRequestBase(kCommand)
{
    pb_hxr_req_helper& helper = request();
    helper.addArgs_s(userId);
    helper.addArgs_s(projectId);
    helper.addArgs_s(page);
    helper.addArgs_s(pageSize);
    helper.addArgs_s(0);
}
