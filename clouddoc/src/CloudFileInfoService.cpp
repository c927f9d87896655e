#include "details/CloudFileInfoService.h"

#include "details/FileRecords.h"
#include "details/HeldFiles.h"

CloudFileInfoService::CloudFileInfoService(const QString& projectId, const QString& userId,
                                           ICloudDocService::FileListCallback callback)
    : m_projectId(projectId)
    , m_userId(userId)
    , m_callback(std::move(callback))
{
}

void CloudFileInfoService::handleReply(NetResponse& response)
{
    if (response.code() == 0)
        showFiles(m_projectId, m_userId, response->f_prj_files());
    const std::vector<DVNFileInfo> files = fileInfosFromPb(response->f_prj_files());
    if (m_callback)
        m_callback(files, response.code());
}
