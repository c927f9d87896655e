#pragma once

#include "TestHttpServer.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// The sample account service's registrations and SMS codes, kept for one run.
// The numbers given at construction are registered; every SMS code is the
// demo code, good for the sequence id of the last code sent to its number.
// Routes (the account service's address "api" is "/", the SMS service's
// "api2" is "/sms/"):
//   /account/checkPhone/<number>     success when the number is registered;
//   /sms/api/sms/verify_smscode.php  "act" sendSms: a sequence id for a valid
//                                    number; verifySms: error 0 when the code
//                                    and the sequence id are the number's;
//   /account/signup.do               registers a new number, given its code;
//   /account/modifyPassword.do       a registered number's new password,
//                                    given its code (sign-ins take any).
// Thread-safe: the server asks on its own thread.
class SampleAccounts
{
public:
    static QString demoCode() { return QStringLiteral("123456"); }

    explicit SampleAccounts(const QStringList& registered);

    // The answer to a request of these routes; nothing for other paths.
    std::optional<TestHttpServer::Reply> answer(const TestHttpServer::Request& request);

private:
    TestHttpServer::Reply checkPhone(const QString& number);
    TestHttpServer::Reply sms(const QByteArray& query);
    TestHttpServer::Reply signUp(const QByteArray& form);
    TestHttpServer::Reply changePassword(const QByteArray& form);
    // Empty when the form's number and code pass; else the failure to answer.
    std::optional<TestHttpServer::Reply> refusedCode(const QString& number, const QString& code) const;

    std::mutex m_mutex;
    QSet<QString> m_registered;
    QHash<QString, QString> m_sequenceOf;  // number -> the last code's sequence id
    int m_sent = 0;
};
