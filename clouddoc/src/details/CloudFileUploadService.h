#pragma once

#include "HXRClient.h"
#include "ICloudDocService.h"

#include <QObject>

// Registers one uploaded file with the backend (see uploadCloudService());
// lives for the call.
class CloudFileUploadService : public QObject
{
    Q_OBJECT

public:
    CloudFileUploadService();

    bool run(ICloudDocService::RegisterCallback callback, const QString& userId, const QString& localPath,
             const QString& projectId);

signals:
    void callCallBack(DVNFileInfo* file);

private slots:
    // Hands the record to the callback, then deletes it.
    void callCallBack_s(DVNFileInfo* file);

private:
    ICloudDocService::RegisterCallback m_callback;
    HXRClient m_client;
    QString m_projectId;
};
