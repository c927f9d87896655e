// The sample user's HTTP services on 127.0.0.1, for the demo run and the
// end-to-end tests:
//
//   samplehttp_server --program-folder <dir> [--port N]
//
// Start it after fakebackend_server has written the client configuration
// ("config/kexon", naming the backend) into the program folder. It adds its own
// address as the account, SMS and content host to that file, serves the file as
// the remote configuration, and points the folder's settings at itself
// ("Server/configUrl", the object store). An object store stand-in started
// before it (fakeobjectstore_server --content-address) stays the content host
// and the object store.
//
// It also stands in for the publisher of updates: the configuration announces
// a package for its version (not asked for at start-up) with its digest and
// its signature by the demo publisher's key (update/demo_publisher_key.pem, a
// key for this demo only), and the folder gets the public half as the
// installation's publisher key ("config/update_key.pem"). The package is a
// sample installer: it installs nothing, appends a line to the folder's
// "sample-installer.log" and writes the announced version into "config/config",
// so that the program started again finds itself up to date. Routes:
//   /util/info.php       the remote configuration;
//   /dl/VequaDemoSetup.run  the sample installer;
//   /account/login.do    every sign-in succeeds as user 10001;
//   /account/logout/...  signing out succeeds, printed as "signed out <path>";
//   the registration and password reset with SMS codes (see SampleAccounts):
//                        the sample users' numbers 13800010001 to 13800010005
//                        are registered, and every SMS code is 123456;
//   /search/project      two projects, one name with highlight markup, one with <b>;
//   /2.0/collect/push_static  usage events, each printed as "usage event <event> on <page>";
//   *.png                any avatar or picture: a small square picture.
// Prints "samplehttp listening on 127.0.0.1:<port>" and runs until SIGINT or
// SIGTERM.
#include "PackageSigner.h"
#include "SampleAccounts.h"
#include "StopSignals.h"
#include "TestHttpServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Reply = TestHttpServer::Reply;

int usage()
{
    std::fprintf(stderr, "usage: samplehttp_server --program-folder <dir> [--port N]\n");
    return 2;
}

QByteArray picture()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0x2f, 0x80, 0xed));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray searchResult()
{
    const QJsonArray projects{
        QJsonObject{{"fPrjId", "3001"},
                    {"fPrjName", "<font color=\"#ff5722\">滨江</font>中学新校区"},
                    {"fPrjTypeId", 1},
                    {"fProvince", "浙江"},
                    {"fCity", "杭州"},
                    {"fMemberCount", 3}},
        QJsonObject{{"fPrjId", "1001"},
                    {"fPrjName", "<font color=\"#ff5722\">滨江</font>花园<b>二期</b>"},
                    {"fPrjTypeId", 1},
                    {"fProvince", "浙江"},
                    {"fCity", "杭州"},
                    {"fMemberCount", 4}},
    };
    return QJsonDocument(QJsonObject{{"success", true},
                                     {"data", QJsonObject{{"count", projects.size()}, {"projectList", projects}}}})
        .toJson(QJsonDocument::Compact);
}

// The text of path as a single-quoted shell word.
QByteArray shellQuoted(const QString& path)
{
    return "'" + QFile::encodeName(path).replace("'", "'\\''") + "'";
}

// The sample installer for the program folder, announced as version.
QByteArray sampleInstaller(const QString& folder, int version)
{
    return "#!/bin/sh\n"
           "# The demo's sample installer: installs nothing, records that it ran and\n"
           "# marks the announced version as installed.\n"
           "folder="
           + shellQuoted(QDir(folder).absolutePath())
           + "\n"
             "echo \"sample installer ran for version "
           + QByteArray::number(version)
           + " with: $*\" >> \"$folder/sample-installer.log\"\n"
             "sed -i -E 's/\"version\" *: *\"[0-9]*\"/\"version\": \""
           + QByteArray::number(version)
           + "\"/' \"$folder/config/config\"\n"
             "exit 0\n";
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QString folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (arg == "--program-folder")
            folder = QString::fromLocal8Bit(value);
        else if (arg == "--port")
            continue; // the server always takes a free port
        else
            return usage();
    }
    if (folder.isEmpty())
        return usage();

    // Declared before the server, whose thread asks it until the server goes.
    SampleAccounts accounts({QStringLiteral("13800010001"), QStringLiteral("13800010002"), QStringLiteral("13800010003"),
                             QStringLiteral("13800010004"), QStringLiteral("13800010005")});
    TestHttpServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }

    const QString kexonPath = QDir(folder).filePath(QStringLiteral("config/kexon"));
    QFile kexonFile(kexonPath);
    if (!kexonFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no %s: start fakebackend_server with --program-folder first\n", qPrintable(kexonPath));
        return 1;
    }
    QJsonObject configuration = QJsonDocument::fromJson(kexonFile.readAll()).object();
    kexonFile.close();
    configuration.insert(QStringLiteral("api"), server.url(QStringLiteral("/")));
    configuration.insert(QStringLiteral("api2"), server.url(QStringLiteral("/sms/")));
    // An object store started before names itself as the content host.
    if (!configuration.contains(QStringLiteral("cdn")))
        configuration.insert(QStringLiteral("cdn"), server.url(QStringLiteral("/cdn/")));

    // The newer version on offer, signed by the demo publisher.
    const PackageSigner publisher = PackageSigner::fromPrivateKeyPem(readFile(QStringLiteral(KX_DEMO_PUBLISHER_KEY)));
    if (!publisher.isValid()) {
        std::fprintf(stderr, "cannot read the demo publisher's key %s\n", KX_DEMO_PUBLISHER_KEY);
        return 1;
    }
    const int version = configuration.value(QStringLiteral("version")).toString().toInt();
    const QByteArray installer = sampleInstaller(folder, version);
    configuration.insert(QStringLiteral("update"), 0);
    configuration.insert(QStringLiteral("tips"), QStringLiteral("演示版本 %1：示例安装程序只记下它运行过。").arg(version));
    configuration.insert(QStringLiteral("dl_url"), server.url(QStringLiteral("/dl/VequaDemoSetup.run")));
    configuration.insert(QStringLiteral("dl_sha256"), PackageSigner::digestText(installer));
    configuration.insert(QStringLiteral("dl_signature"), publisher.announce(version, installer));
    if (!writeFile(QDir(folder).filePath(QStringLiteral("config/update_key.pem")), publisher.publicKeyPem())) {
        std::fprintf(stderr, "cannot write the publisher key below %s\n", qPrintable(folder));
        return 1;
    }
    const QByteArray kexon = QJsonDocument(configuration).toJson();
    if (!writeFile(kexonPath, kexon)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(kexonPath));
        return 1;
    }
    {
        QSettings settings(QDir(folder).filePath(QStringLiteral("config/settings.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Server/configUrl"), server.url(QStringLiteral("/util/info.php")));
        if (!settings.contains(QStringLiteral("ObjectStore/BucketAddress"))) {
            settings.setValue(QStringLiteral("ObjectStore/BucketAddress"), server.url(QStringLiteral("/bucket")));
            settings.setValue(QStringLiteral("ObjectStore/AvatarSalt"), QStringLiteral("sample-avatar-salt"));
        }
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            std::fprintf(stderr, "cannot write the settings below %s\n", qPrintable(folder));
            return 1;
        }
    }

    server.setReply("/util/info.php", Reply::json(kexon));
    TestHttpServer::FileRoute package;
    package.content = installer;
    server.serveFile("/dl/VequaDemoSetup.run", package);
    server.setReply("/account/login.do", Reply::json(R"({"success":true,"uid":10001})"));
    server.setReply("/search/project", Reply::json(searchResult()));
    const QByteArray png = picture();
    server.setHandler([png, &accounts](const TestHttpServer::Request& request) {
        if (std::optional<Reply> answer = accounts.answer(request))
            return *answer;
        // The user and the client kind follow as path elements.
        if (request.path().startsWith("/account/logout")) {
            std::printf("signed out %s\n", request.path().constData());
            std::fflush(stdout);
            return Reply::json(R"({"success":true})");
        }
        if (request.path() == "/2.0/collect/push_static") {
            // The usage events, one line each, for whoever reads the output.
            std::printf("usage event %s on %s\n",
                        qPrintable(TestHttpServer::Request::formValue(request.query(), QStringLiteral("event"))),
                        qPrintable(TestHttpServer::Request::formValue(request.query(), QStringLiteral("page"))));
            std::fflush(stdout);
            return Reply::json(R"({"success":true})");
        }
        if (request.path().endsWith(".png")) {
            Reply reply = Reply::withStatus(200, png);
            reply.headers << qMakePair(QByteArray("Content-Type"), QByteArray("image/png"));
            return reply;
        }
        return Reply::withStatus(404);
    });

    if (!quitOnStopSignals(application))
        return 1;

    std::printf("samplehttp listening on 127.0.0.1:%u\n", unsigned(server.port()));
    std::fflush(stdout);
    application.exec();
    std::printf("samplehttp served %d requests\n", server.requestCount());
    return 0;
}
