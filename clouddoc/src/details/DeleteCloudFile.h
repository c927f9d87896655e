#pragma once

#include "HXRClient.h"

#include <QObject>

// Deletes one file and waits for the answer; lives for the call.
class DeleteCloudFile : public QObject, public INetResponseReceiver
{
public:
    DeleteCloudFile();

    // The answer's code; -2345 when no client could be opened.
    int run(const QString& userId, const QString& projectId, const QString& fileRef);

    void onResponse(NetResponse&) override {}

private:
    HXRClient m_client;
};
