#pragma once

#include "details/PostedCloudOperation.h"

#include "ICloudDocService.h"

// The request for the project's file list; hands the files to the callback on
// the connection's thread.
class CloudFileInfoService : public PostedCloudOperation
{
public:
    CloudFileInfoService(const QString& projectId, ICloudDocService::FileListCallback callback);

protected:
    void handleReply(NetResponse& response) override;

private:
    QString m_projectId;
    ICloudDocService::FileListCallback m_callback;
};
