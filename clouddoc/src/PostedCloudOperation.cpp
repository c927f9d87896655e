#include "details/PostedCloudOperation.h"

#include "details/CloudLog.h"
#include "details/OpenClient.h"

PostedCloudOperation::PostedCloudOperation()
    : m_client(ProgramOnline)
{
}

PostedCloudOperation::~PostedCloudOperation() = default;

bool PostedCloudOperation::post(PostedCloudOperation* operation, const QString& userId, int command,
                                const QStringList& args)
{
    if (!openCloudClient(operation->m_client, userId)) {
        delete operation;
        return false;
    }
    pb_hxr_req_helper request(command);
    for (const QString& arg : args)
        request.addArgs_s(arg);
    if (!operation->m_client.post(request, operation)) {
        delete operation;
        return false;
    }
    return true;
}

void PostedCloudOperation::onResponse(NetResponse& response)
{
    logRefusedReply(response);
    handleReply(response);
    deleteLater();
}

void PostedCloudOperation::handleReply(NetResponse&)
{
}
