#pragma once

#include "ICloudDocService.h"

#include "DVNHttp.h"

// The service: its own user and project ids (the process's current ones
// stand in for empty ids when an operation runs) and the HTTP client of its
// downloads. Requests, downloads and uploads live in objects of their own and
// go on after the service is released.
class CloudDocServiceImpl : public ICloudDocService
{
public:
    CloudDocServiceImpl(const QString& userId, const QString& projectId);

    bool enumFileInfos(FileListCallback callback) override;
    int deleteFiles(const QString& fileRef) override;
    void downloadFile(const QString& key, const QString& localPath, FileTransferSink* sink) override;
    void reservedA() override {}
    bool copy(const QString& arg) override;
    bool cut(const QString& arg) override;
    bool paste(const QString& arg) override;
    FileTransferController* downloadAvatar(const QString& userId, QString& localPath, int size,
                                           FileTransferSink* sink) override;
    FileTransferController* downloadThumbnail(const QString& key, const QString& localPath, int size,
                                              FileTransferSink* sink) override;
    FileTransferController* complexDownloadFile(const QString& key, const QString& localPath, FileTransferSink* sink,
                                                const DownloadBounds::Lengths& lengths) override;
    void reservedB() override {}
    FileTransferController* uploadFile(DVNFileInfo* info, const QString& localPath, const QString& resumeGroup,
                                       FileTransferSink* sink) override;
    bool registerUpload(RegisterCallback callback, const QString& localPath, QString projectId) override;
    FileTransferController* uploadAvatar(const QString& userId, const QString& localPath,
                                         FileTransferSink* sink) override;

private:
    QString userId() const;
    QString projectId() const;
    QString bucketAddressOf(const QString& key) const;

    const QString m_userId;
    const QString m_projectId;
    DVNHttp m_http;
};
