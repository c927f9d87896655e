#pragma once

#include "details/PostedCloudOperation.h"

#include "ICloudDocService.h"

// The request for the project's file list, as the user's file browser shows
// it; hands the files to the callback on the connection's thread.
class CloudFileInfoService : public PostedCloudOperation
{
public:
    CloudFileInfoService(const QString& projectId, const QString& userId, ICloudDocService::FileListCallback callback);

protected:
    void handleReply(NetResponse& response) override;

private:
    QString m_projectId;
    QString m_userId;
    ICloudDocService::FileListCallback m_callback;
};
