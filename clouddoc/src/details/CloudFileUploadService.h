#pragma once

#include "CreatingRequest.h"
#include "HXRClient.h"
#include "ICloudDocService.h"

#include <QObject>

// Registers one uploaded file with the backend (see uploadCloudService());
// lives for the call. A registration is made once, however often it is sent
// again after going unanswered (see CreatingRequest.h): the look reads the
// project's files for the one registered.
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
    // Looks among the project's files for those like the one registered: its
    // name and key, by this user, uploaded since the look's reach (a
    // CreationLook); holds what it reads.
    Sighting findRegistered(const QString& userId, const QString& name, const QString& key, Sightings& seen,
                            pb_prj_t_base_file& found);

    ICloudDocService::RegisterCallback m_callback;
    HXRClient m_client;
    QString m_projectId;
};
