#pragma once

#include <QString>

// The login data remembered for one account. Two records describe the same
// account when their user names are equal (case-sensitive). The password is
// plain text in memory and enciphered in the settings file.
struct UserLoginConfigInfo
{
    QString user;
    QString phone;
    QString password;
    bool rememberPassword = false;
    bool autoLoginOn = false;
    bool isCancellation = false;
};
