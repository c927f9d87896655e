#include "details/CloudDocServiceImpl.h"

#include "DownloadBounds.h"

#include "details/CloudAddressBuilder.h"
#include "details/CloudCommands.h"
#include "details/CloudFileInfoService.h"
#include "details/CloudFileUploadService.h"
#include "details/CloudServiceContext.h"
#include "details/DeleteCloudFile.h"
#include "details/ObjectKeys.h"
#include "details/TransferConfig.h"
#include "details/UploadManager.h"
#include "objectstore/ObjectStoreSettings.h"

CloudDocServiceImpl::CloudDocServiceImpl(const QString& userId, const QString& projectId)
    : m_userId(userId)
    , m_projectId(projectId)
{
}

QString CloudDocServiceImpl::userId() const
{
    return m_userId.isEmpty() ? CloudServiceContext::instance().userId() : m_userId;
}

QString CloudDocServiceImpl::projectId() const
{
    return m_projectId.isEmpty() ? CloudServiceContext::instance().projectId() : m_projectId;
}

bool CloudDocServiceImpl::enumFileInfos(FileListCallback callback)
{
    const QString project = projectId();
    const QString user = userId();
    return PostedCloudOperation::post(new CloudFileInfoService(project, user, std::move(callback)), user, CmdFileList,
                                      {project});
}

int CloudDocServiceImpl::deleteFiles(const QString& fileRef)
{
    DeleteCloudFile operation;
    return operation.run(userId(), projectId(), fileRef);
}

bool CloudDocServiceImpl::copy(const QString& arg)
{
    return PostedCloudOperation::post(new CopyCloudFile, userId(), CmdCopyFiles, {projectId(), arg});
}

bool CloudDocServiceImpl::cut(const QString& arg)
{
    return PostedCloudOperation::post(new CutCloudFile, userId(), CmdCutFiles, {projectId(), arg});
}

bool CloudDocServiceImpl::paste(const QString& arg)
{
    return PostedCloudOperation::post(new PasteCloudFile, userId(), CmdPasteFiles, {projectId(), arg});
}

QString CloudDocServiceImpl::bucketAddressOf(const QString& key) const
{
    const CloudAddressBuilder builder;
    return builder.objectAddress(ObjectStoreSettings::load().bucketAddress, key);
}

void CloudDocServiceImpl::downloadFile(const QString& key, const QString& localPath, FileTransferSink* sink)
{
    m_http.downloadFile(bucketAddressOf(key), localPath, sink, DownloadBounds::kFile);
}

FileTransferController* CloudDocServiceImpl::complexDownloadFile(const QString& key, const QString& localPath,
                                                                 FileTransferSink* sink,
                                                                 const DownloadBounds::Lengths& lengths)
{
    return m_http.complexDownloadFile(bucketAddressOf(key), localPath, sink, lengths);
}

FileTransferController* CloudDocServiceImpl::downloadThumbnail(const QString& key, const QString& localPath, int size,
                                                               FileTransferSink* sink)
{
    const CloudAddressBuilder builder;
    return m_http.complexDownloadFile(builder.thumbnailAddress(key, size), localPath, sink, DownloadBounds::kPicture);
}

FileTransferController* CloudDocServiceImpl::downloadAvatar(const QString& userId, QString& localPath, int size,
                                                            FileTransferSink* sink)
{
    const CloudAddressBuilder builder;
    QString address;
    const QString cachePath = avatarCachePath(userId);
    if (!cachePath.isEmpty()) {
        localPath = cachePath;
        address = builder.avatarAddress(avatarNameHash(userId, ObjectStoreSettings::load().avatarSalt), size);
    }
    return m_http.downloadAvatar(address, localPath, sink, DownloadBounds::kPicture);
}

FileTransferController* CloudDocServiceImpl::uploadFile(DVNFileInfo*, const QString& localPath,
                                                        const QString& resumeGroup, FileTransferSink* sink)
{
    // The key is the file's content hash, worked out on the upload thread.
    return UploadManager::instance().start(UploadRequest{localPath, QString(), true, resumeGroup}, sink);
}

FileTransferController* CloudDocServiceImpl::uploadAvatar(const QString& userId, const QString& localPath,
                                                          FileTransferSink* sink)
{
    const QString key = avatarObjectKey(userId, localPath, ObjectStoreSettings::load().avatarSalt);
    return UploadManager::instance().start(UploadRequest{localPath, key, false, QString()}, sink);
}

bool CloudDocServiceImpl::registerUpload(RegisterCallback callback, const QString& localPath, QString projectId)
{
    CloudFileUploadService registration;
    return registration.run(std::move(callback), userId(), localPath, projectId);
}

extern "C" {

ICloudDocService* createCloudFileService(const QString& userId, const QString& projectId)
{
    CloudServiceContext::instance().update(userId, projectId);
    return new BaseImpl<CloudDocServiceImpl>(userId, projectId);
}

bool uploadCloudService(ICloudDocService::RegisterCallback callback, const QString& localPath, QString projectId)
{
    CloudFileUploadService registration;
    return registration.run(std::move(callback), CloudServiceContext::instance().userId(), localPath, projectId);
}

FileTransferController* kx_upload_file(const QString& localPath, const QString& objectKey, FileTransferSink* sink)
{
    return UploadManager::instance().start(UploadRequest{localPath, objectKey, false, QString()}, sink);
}

} // extern "C"

void giveUpKeptUpload(const QString& resumeGroup, const QString& localPath)
{
    TransferConfig& config = TransferConfig::instance();
    const KeptUpload kept = config.kept(resumeGroup);
    config.remove(resumeGroup);
    if (!kept.uploadId.isEmpty())
        UploadManager::instance().abortLater(kept.keyToAbort(), kept.uploadId.toUtf8(), localPath);
}
