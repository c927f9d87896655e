#pragma once

#include <QString>

// Who signed in: the user id (decimal) and the name used to sign in.
struct LoginIdentity
{
    QString userId;
    QString loginName;
};
