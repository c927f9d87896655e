#pragma once

#include "DVNLoginGlobal.h"
#include "details/LoginIdentity.h"

#include <QString>

// One way of checking a login name and password. Used once, then deleted.
class DVNLOGIN_TEST_EXPORT LoginStrategy
{
public:
    virtual ~LoginStrategy() = default;

    // True when the login is accepted; identity is then filled. Otherwise
    // error gets the text to show and identity stays as it was.
    virtual bool login(const QString& name, const QString& password, LoginIdentity* identity,
                       QString* error) = 0;
};

// Asks the account service.
class DVNLOGIN_TEST_EXPORT OnlineLoginStratrgy : public LoginStrategy
{
public:
    bool login(const QString& name, const QString& password, LoginIdentity* identity,
               QString* error) override;
};

// Checks the logins saved on this machine; sends nothing.
class DVNLOGIN_TEST_EXPORT OfflineLoginStratrgy : public LoginStrategy
{
public:
    bool login(const QString& name, const QString& password, LoginIdentity* identity,
               QString* error) override;
};

// 0: online, 1: offline; null otherwise. The caller owns the strategy.
DVNLOGIN_TEST_EXPORT LoginStrategy* createLoginStrategy(int kind);
