#pragma once

#include "HXRClient.h"

#include <QObject>
#include <QStringList>

// A backend request that is posted and answered later, on the connection's
// thread. The operation has a client of its own, receives only the answer to
// its own request, and deletes itself (deferred, on the thread it was made
// on) once it has handled the answer.
class PostedCloudOperation : public QObject, public INetResponseReceiver
{
public:
    // Opens a client for userId and posts command with args (all as string
    // arguments). True when posted; otherwise the operation is deleted at once.
    static bool post(PostedCloudOperation* operation, const QString& userId, int command, const QStringList& args);

    void onResponse(NetResponse& response) final;

protected:
    PostedCloudOperation();
    ~PostedCloudOperation() override;

    // Called with every answer, after a failure code has been logged.
    virtual void handleReply(NetResponse& response);

private:
    HXRClient m_client;
};

// The clipboard requests: they only log a refusal.
class CopyCloudFile : public PostedCloudOperation
{
};

class CutCloudFile : public PostedCloudOperation
{
};

class PasteCloudFile : public PostedCloudOperation
{
};
