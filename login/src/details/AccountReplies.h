#pragma once

#include "DVNLoginGlobal.h"

#include <QJsonObject>
#include <QString>

// The simple reply of the account service. An empty object (no reply came)
// reads as success false, code -9999.
struct DVNLOGIN_TEST_EXPORT AccountReply
{
    bool success = false;
    int code = -9999;
    QString msg;

    // code and msg are read only when success is false.
    static AccountReply fromJson(const QJsonObject& object);
};

// The reply of the SMS service. An empty object reads as error -9999.
struct DVNLOGIN_TEST_EXPORT AccountReplyV2
{
    int error = -9999; // 0: done
    QString message;
    QJsonObject content;

    static AccountReplyV2 fromJson(const QJsonObject& object);
};

// The reply of the sign-in: accepted only with a user id, a positive whole
// number that a JSON number carries exactly. An empty object (no reply came)
// reads as not accepted, code 0.
struct DVNLOGIN_TEST_EXPORT SignInReply
{
    bool accepted = false;
    qint64 userId = 0; // 0 when the reply names none
    int code = 0;      // read only when the reply refuses the sign-in

    static SignInReply fromJson(const QJsonObject& object);
};
