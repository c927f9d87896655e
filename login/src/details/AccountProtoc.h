#pragma once

#include "DVNLoginGlobal.h"
#include "details/IRequest.h"

#include <QString>

// The kinds of account request.
enum AccountRequestKind {
    AccountSignIn = 0,
    AccountPasswordReset = 1,
    AccountRegistration = 2,
};

// A registration or password-reset request: login name, password and
// verification code posted to its address.
class DVNLOGIN_TEST_EXPORT AccountProtoc : public IRequest
{
public:
    AccountProtoc(const QString& address, int kind);

    void setLoginName(const QString& name) { m_loginName = name; }
    void setPassword(const QString& password) { m_password = password; }
    void setVerifyCode(const QString& code) { m_verifyCode = code; }

    void fillParams(RequestParams& params) const override;
    QString url() const override { return m_address; }
    int kind() const override { return m_kind; }

protected:
    QString m_password;
    QString m_loginName;
    QString m_verifyCode;

private:
    QString m_address;
    int m_kind;
};

// The sign-in request.
class DVNLOGIN_TEST_EXPORT LoginRequest : public AccountProtoc
{
public:
    explicit LoginRequest(const QString& address);

    void fillParams(RequestParams& params) const override;
};

// A new request of that kind, addressed from the server configuration as it
// is on disk now; the caller owns it. Null for an unknown kind.
DVNLOGIN_TEST_EXPORT AccountProtoc* createAccountRequest(int kind);
