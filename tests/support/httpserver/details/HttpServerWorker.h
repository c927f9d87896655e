#pragma once

#include "TestHttpServer.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <atomic>

#include <memory>

class QTcpServer;
class QTcpSocket;

// What the test has scripted and what the server has seen; shared between the
// test's thread and the server's thread under one lock.
struct HttpServerScript
{
    mutable QMutex lock;
    QHash<QByteArray, TestHttpServer::Reply> replies;
    QHash<QByteArray, TestHttpServer::FileRoute> files;
    QHash<QByteArray, TestHttpServer::EndlessRoute> endless;
    std::function<TestHttpServer::Reply(const TestHttpServer::Request&)> handler;
    QList<TestHttpServer::Request> requests;
    std::atomic<qint64> endlessSent{0}; // body bytes of all endless answers
    QObject* clientSide = nullptr;      // on the thread that made the server
};

// Lives on the server's thread: accepts connections, reads one request from
// each and answers it as scripted.
class HttpServerWorker : public QObject
{
    Q_OBJECT

public:
    explicit HttpServerWorker(std::shared_ptr<HttpServerScript> script);

    quint16 listen();
    void shutdown();
    // Closes the connections of the endless answers.
    void endEndless();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void dispatch(QTcpSocket* socket, const TestHttpServer::Request& request);
    void answer(QTcpSocket* socket, const TestHttpServer::Reply& reply);
    void serve(QTcpSocket* socket, const TestHttpServer::Request& request, const TestHttpServer::FileRoute& route);
    void sendBody(QTcpSocket* socket, QByteArray body, qint64 sent, TestHttpServer::FileRoute route);
    void serveEndless(QTcpSocket* socket, const TestHttpServer::EndlessRoute& route);
    void startEndless(QTcpSocket* socket, const TestHttpServer::EndlessRoute& route);

    std::shared_ptr<HttpServerScript> m_script;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QPointer<QTcpSocket>> m_endless;
};
