#pragma once

#include "DVNLoginGlobal.h"
#include "details/AccountReplies.h"

#include "ClientConfig.h"
#include "DVNHttp.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

class IRequest;
class RequestParams;

// The login library's client of the account service ("api") and the SMS
// service ("api2"). The base addresses are those of the server configuration
// when the client was made. Every call waits for its reply (at most the HTTP
// client's limit) and reads a missing reply as an empty object.
class DVNLOGIN_TEST_EXPORT AccountClient : public QObject
{
    Q_OBJECT
public:
    AccountClient();
    ~AccountClient() override;

    // The client shared during a sign-in run, made on first use.
    static AccountClient* instance();
    // Deletes the shared client; the next instance() reads the configuration again.
    static void releaseInstance();

    // Posts the request's fields to its address; the reply as an object.
    QJsonObject post(const IRequest* request);
    // GET of "api" + path with the parts as further path elements.
    AccountReply get(const QString& path, const QStringList& parts);
    // GET of "api2" + path with the parameters as the query.
    AccountReplyV2 get_V2(const QString& path, const RequestParams& params);

private:
    DVNHttp m_http;
    ServerConfigInfo m_config;
};
