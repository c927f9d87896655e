#pragma once

// The test HTTP server as the cloud file service's content host and bucket,
// for tests of widgets that download pictures, avatars and files.
#include "TempProgramFolder.h"
#include "TestHttpServer.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QSettings>

namespace contenthost {

// The salt of avatar names the service is given.
inline const char kAvatarSalt[] = "kxSaltA#2024";

// Writes the addresses into the program folder: "cdn" of the server
// configuration becomes <server>/cdn/ and the bucket <server>/bucket. The
// folder must already hold "config/kexon".
inline bool useServer(const TempProgramFolder& folder, const TestHttpServer& server)
{
    QFile kexon(folder.filePath(QStringLiteral("config/kexon")));
    if (!kexon.open(QIODevice::ReadOnly))
        return false;
    QJsonObject configuration = QJsonDocument::fromJson(kexon.readAll()).object();
    kexon.close();
    configuration.insert(QStringLiteral("cdn"), server.url(QStringLiteral("/cdn/")));
    if (!folder.writeFile(QStringLiteral("config/kexon"), QJsonDocument(configuration).toJson()))
        return false;
    QSettings settings(folder.filePath(QStringLiteral("config/settings.ini")), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ObjectStore"));
    settings.setValue(QStringLiteral("BucketAddress"), server.url(QStringLiteral("/bucket")));
    settings.setValue(QStringLiteral("AvatarSalt"), QString::fromLatin1(kAvatarSalt));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// A picture of that size in PNG form.
inline QByteArray png(int width, int height, const QColor& colour = QColor(0x3c, 0x8d, 0xbc))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers by the end of the request's path (the longest matching ending
// wins; nothing matches: 404). Thread-safe: the server asks on its thread.
class Routes
{
public:
    void serve(const QByteArray& ending, const TestHttpServer::Reply& reply)
    {
        QMutexLocker lock(&m_lock);
        m_routes.insert(ending, reply);
    }
    void clear()
    {
        QMutexLocker lock(&m_lock);
        m_routes.clear();
    }
    TestHttpServer::Reply answer(const TestHttpServer::Request& request) const
    {
        QMutexLocker lock(&m_lock);
        QByteArray best;
        for (auto route = m_routes.cbegin(); route != m_routes.cend(); ++route) {
            if (request.path().endsWith(route.key()) && route.key().size() > best.size())
                best = route.key();
        }
        return best.isEmpty() ? TestHttpServer::Reply::withStatus(404) : m_routes.value(best);
    }

private:
    mutable QMutex m_lock;
    QMap<QByteArray, TestHttpServer::Reply> m_routes;
};

} // namespace contenthost
