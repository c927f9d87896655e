#pragma once

// What the login tests share: a program folder whose server configuration
// points the account ("api") and SMS ("api2") requests and the remote
// configuration at one local HTTP test server, the scripted answers of that
// server, and a recorder of the library's log output.
#include "TempProgramFolder.h"
#include "TestHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The account, SMS and configuration services on a TestHttpServer. Paths
// without an answer get 404 (an empty body: what the client reads as no
// reply). The configuration service always answers with the folder's server
// configuration, so a sign-in attempt that refreshes it changes nothing.
class AccountServices
{
public:
    AccountServices();

    TestHttpServer& server() { return m_server; }
    QString apiBase() const { return m_server.url(QStringLiteral("/")); }
    QString smsBase() const { return m_server.url(QStringLiteral("/sms/")); }
    static QByteArray smsPath() { return QByteArrayLiteral("/sms/api/sms/verify_smscode.php"); }

    // A standing answer for a path (the query is not part of it).
    void answer(const QByteArray& path, const TestHttpServer::Reply& reply);
    // Answers SMS requests by their "act" (sendSms or verifySms).
    void answerSms(const QString& act, const TestHttpServer::Reply& reply);
    void setConfiguration(const QJsonObject& configuration);
    QJsonObject configuration() const;
    // Forgets every answer and every recorded request.
    void reset();

    QList<TestHttpServer::Request> requests(const QByteArray& path) const;
    QList<TestHttpServer::Request> smsRequests(const QString& act) const;

private:
    TestHttpServer::Reply handle(const TestHttpServer::Request& request);

    mutable std::mutex m_mutex;
    QHash<QByteArray, TestHttpServer::Reply> m_answers;
    QHash<QString, TestHttpServer::Reply> m_smsAnswers;
    QJsonObject m_configuration;
    TestHttpServer m_server;
};

// A program folder for the login library: "config/kexon" naming the services
// (and, given a backend port, the socket server), and "config/settings.ini"
// with the configuration address and the SMS application id.
void writeLoginConfiguration(const QString& programFolder, AccountServices& services, int backendPort = 0);

// The SMS application id the test folders carry.
QString testSmsAppId();

// The key and value pairs of a form (a query or a body), in order, decoded.
QList<QPair<QString, QString>> formFields(const QByteArray& form);
QStringList formKeys(const QByteArray& form);

// Collects every message the process logs while it lives (all categories).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& text) const;
};

// The button of a login page in the widget library's dialog look with the
// colour type `type` ("dialog_blue": the page's action, "dialog_write": the
// other one). Such buttons all carry the object name "VQButton", by which the
// style sheet selects them, and are told apart by that property.
template <class Button>
Button* dialogButton(QObject* page, const char* type)
{
    for (Button* button : page->findChildren<Button*>(QStringLiteral("VQButton")))
        if (button->property("type").toString() == QLatin1String(type))
            return button;
    return nullptr;
}
