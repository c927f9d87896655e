#include "details/CloudFileInfoService.h"

#include "details/FileRecords.h"
#include "details/HeldFiles.h"

CloudFileInfoService::CloudFileInfoService(const QString& projectId, ICloudDocService::FileListCallback callback)
    : m_projectId(projectId)
    , m_callback(std::move(callback))
{
}

void CloudFileInfoService::handleReply(NetResponse& response)
{
    holdFiles(m_projectId, response->f_prj_files());
    const std::vector<DVNFileInfo> files = fileInfosFromPb(response->f_prj_files());
    if (m_callback)
        m_callback(files, response.code());
}
