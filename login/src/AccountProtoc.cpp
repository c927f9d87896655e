/*
 * Account request objects. Each holds its target URL and kind and fills in form parameters. The
 * base form sends the login name, password and verify code; sign-in replaces the verify code with
 * an empty openid and type 0. createAccountRequest maps a kind to its endpoint under the
 * configured API address and returns a new object that the caller owns.
 */
#include "details/AccountProtoc.h"

#include "ClientConfig.h"
#include "RequestParams.h"

AccountProtoc::AccountProtoc(const QString& address, int kind)
    : m_address(address)
    , m_kind(kind)
{
}

void AccountProtoc::fillParams(RequestParams& params) const
{
    params.put(QStringLiteral("loginname"), m_loginName);
    params.put(QStringLiteral("password"), m_password);
    params.put(QStringLiteral("verifycode"), m_verifyCode);
}

LoginRequest::LoginRequest(const QString& address)
    : AccountProtoc(address, AccountSignIn)
{
}

void LoginRequest::fillParams(RequestParams& params) const
{
    params.put(QStringLiteral("loginname"), m_loginName);
    params.put(QStringLiteral("password"), m_password);
    params.put(QStringLiteral("openid"), QString());
    params.put(QStringLiteral("type"), 0);
}

AccountProtoc* createAccountRequest(int kind)
{
    // The configuration is reloaded, with retries, every time a request is created.
    ServerConfig config;
    config.loadWithRetry();
    const QString api = config.server().api;
    switch (kind) {
    case AccountSignIn:
        return new LoginRequest(api + QStringLiteral("account/login.do"));
    case AccountPasswordReset:
        return new AccountProtoc(api + QStringLiteral("account/modifyPassword.do"), AccountPasswordReset);
    case AccountRegistration:
        return new AccountProtoc(api + QStringLiteral("account/signup.do"), AccountRegistration);
    // Unknown kinds give null, which callers must check for.
    default:
        return nullptr;
    }
}
