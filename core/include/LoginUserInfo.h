#pragma once

#include <QString>

// The signed-in user as the login library hands it to the program: the
// caller creates it empty and DVN_LoginIn fills the first two fields when a
// sign-in succeeds. The six further fields are kept for the record's layout;
// nothing writes or reads them.
struct LoginUserInfo
{
    QString userId;    // the user's id in decimal
    QString loginName; // the name the user signed in with (a phone number)
    QString reserved1;
    QString reserved2;
    QString reserved3;
    QString reserved4;
    QString reserved5;
    QString reserved6;
};
