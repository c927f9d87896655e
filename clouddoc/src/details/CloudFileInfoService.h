#pragma once

#include "details/PostedCloudOperation.h"

#include "ICloudDocService.h"

// The request for a project's file list; hands the files to the callback on
// the connection's thread.
class CloudFileInfoService : public PostedCloudOperation
{
public:
    explicit CloudFileInfoService(ICloudDocService::FileListCallback callback);

protected:
    void handleReply(NetResponse& response) override;

private:
    ICloudDocService::FileListCallback m_callback;
};
