#include "details/DeleteCloudFile.h"

#include "details/CloudCommands.h"
#include "details/OpenClient.h"

DeleteCloudFile::DeleteCloudFile()
    : m_client(ProgramOnline)
{
}

int DeleteCloudFile::run(const QString& userId, const QString& projectId, const QString& fileRef)
{
    if (!openCloudClient(m_client, userId))
        return HXR_NOT_OPENED;
    pb_hxr_req_helper request(CmdDeleteFile);
    request.addArgs_s(projectId);
    request.addArgs_s(fileRef);
    NetResponse response;
    m_client.send(request, response, kCloudRequestTimeoutMs);
    return response.code();
}
