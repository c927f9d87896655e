/*
 * A shared HTTP client for the account service. The constructor loads the server configuration
 * with retries. post sends a request object's form to that request's own URL. get appends path
 * parts under the v1 API address and returns an AccountReply. get_V2 sends parameters under the v2
 * address and logs failures. The shared instance is created on first use and deleted by
 * releaseInstance.
 */
#include "details/AccountClient.h"

#include "details/IRequest.h"
#include "details/LoginLog.h"

#include "RequestParams.h"

#include <QJsonDocument>

namespace {

AccountClient*& sharedClient()
{
    // A plain pointer with no lock, so instance and releaseInstance must be called from a single
    // thread.
    static AccountClient* client = nullptr;
    return client;
}

} // namespace

AccountClient::AccountClient()
{
    ServerConfig config;
    config.loadWithRetry();
    m_config = config.server();
}

AccountClient::~AccountClient() = default;

AccountClient* AccountClient::instance()
{
    AccountClient*& client = sharedClient();
    if (!client)
        client = new AccountClient;
    return client;
}

void AccountClient::releaseInstance()
{
    AccountClient*& client = sharedClient();
    // Any pointer obtained earlier dangles after this; the next instance() builds a new client and
    // loads the configuration again.
    delete client;
    client = nullptr;
}

QJsonObject AccountClient::post(const IRequest* request)
{
    RequestParams params;
    request->fillParams(params);
    // The URL comes from the request itself, not from m_config.
    return m_http.postAsJson(request->url(), params);
}

AccountReply AccountClient::get(const QString& path, const QStringList& parts)
{
    // For example, path "account/checkPhone/" with parts {phone} is fetched under the v1 API
    // address and read through AccountReply::fromJson.
    return AccountReply::fromJson(m_http.get(m_config.api + path, parts));
}

AccountReplyV2 AccountClient::get_V2(const QString& path, const RequestParams& params)
{
    const QString address = m_config.api2 + path;
    const AccountReplyV2 reply = AccountReplyV2::fromJson(m_http.getAsJson(address, params));
    // The address is logged without its query, which holds the phone and the code.
    if (reply.error != 0)
        qCDebug(lcLogin).noquote() << "get_V2 failed , url " << address << ",error:" << reply.error
                                   << ",msg" << reply.message << ", content"
                                   << QJsonDocument(reply.content).toJson(QJsonDocument::Compact);
    return reply;
}
