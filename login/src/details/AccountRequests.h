#pragma once

#include "DVNLoginGlobal.h"

#include <QString>

// The phone check and the SMS requests of the registration page, sent through
// the shared account client.

// The purposes of an SMS code ("type").
enum SmsPurpose {
    SmsOther = -1,
    SmsRegistration = 0,
    SmsPasswordReset = 1,
};

// Whether the phone is registered (also written to *registered). A refused
// check may set message: "手机号输入有误，请检查后再试" for a code other than 0,
// "网络异常，请检查网络后再试！" when no reply came; with code 0 it stays.
DVNLOGIN_TEST_EXPORT bool checkPhone(const QString& phone, bool* registered, QString& message);

// Asks the SMS service to send a code; sequenceId becomes the reply's
// "seq_id" (empty when it has none). Returns the reply's error (0 sent).
DVNLOGIN_TEST_EXPORT int sendSms(const QString& phone, int purpose, QString& sequenceId);

// Checks a code: 0 accepted, 105 expired, -9999 no reply, else wrong.
DVNLOGIN_TEST_EXPORT int verifySms(const QString& phone, int purpose, const QString& code, const QString& sequenceId);
