#pragma once

#include "DVNHttpGlobal.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>

class QNetworkReply;
class QNetworkRequest;

// The client's network access manager and the request handling its GET and
// POST calls share. Downloads have managers of their own.
class DVNHTTP_TEST_EXPORT DVNHttpImpl : public QObject
{
public:
    DVNHttpImpl();

    // A request for address with the common client parameters and the
    // client's fixed headers.
    static QNetworkRequest prepare(const QString& address);

    QNetworkReply* sendGet(const QString& address);
    QNetworkReply* sendPost(const QString& url, const QByteArray& body);
    // Waits (nested loop, no user input) until reply has finished or the
    // request time-out has passed (then the reply is aborted and gives
    // nothing), reads what arrived and frees the reply. An answer past the
    // API limit (ApiBody) gives nothing either, and so does one whose wait
    // the application's quitting ended first.
    static QByteArray waitForBody(QNetworkReply* reply);
    // Lets reply run with nobody waiting for it: what arrives is read and
    // dropped (an answer past the API limit is cut off), the reply is
    // aborted once the request time-out has passed, and freed once it has
    // finished.
    static void forget(QNetworkReply* reply);

private:
    QNetworkAccessManager m_manager;
};
