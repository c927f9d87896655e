// Serves a fake object store on 127.0.0.1 until it is stopped, for the demo
// run and for trying the upload and download paths by hand. It writes the
// store's account into the program folder's settings so that a program started
// from that folder talks to it.
//
//   fakeobjectstore_server --program-folder <dir> [--data <folder>] [--objects <folder>]
//                          [--content-address [--stand-in-picture <file>]]
//
// --data keeps the stored objects and open uploads in the folder, so that a
// server started again on it (at another port) still holds them: the store
// can go away in the middle of an upload and come back. --objects stores
// every file below the folder under its path there (the object key).
// --content-address makes the store the folder's content host as well: "cdn"
// of "config/kexon" (which must exist) names the bucket, and a picture that
// is not stored is answered with a stand-in picture, so avatars and sample
// pictures show; --stand-in-picture answers with the file instead (whatever
// it holds, to see what the program makes of it). Prints "fakeobjectstore listening on
// 127.0.0.1:<port>" and runs until SIGINT or SIGTERM.
#include "FakeObjectStore.h"
#include "StopSignals.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: fakeobjectstore_server --program-folder <dir> [--data <folder>] [--objects <folder>]"
                 " [--content-address [--stand-in-picture <file>]]\n");
    return 2;
}

bool storeFolder(const QString& folder, fake::FakeObjectStore& store)
{
    const QDir root(folder);
    if (!root.exists())
        return false;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        store.putObject(root.relativeFilePath(file.fileName()).toUtf8(), file.readAll());
    }
    return true;
}

bool nameContentAddress(const QString& programFolder, const QString& address)
{
    const QString path = QDir(programFolder).filePath(QStringLiteral("config/kexon"));
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QJsonObject configuration = QJsonDocument::fromJson(input.readAll()).object();
    input.close();
    configuration.insert(QStringLiteral("cdn"), address);
    QSaveFile output(path);
    const QByteArray text = QJsonDocument(configuration).toJson();
    return output.open(QIODevice::WriteOnly) && output.write(text) == text.size() && output.commit();
}

QByteArray standInPicture()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0x2f, 0x80, 0xed));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString programFolder, data, objects, standIn;
    bool contentAddress = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--content-address"))
            contentAddress = true;
        else if (arg == QLatin1String("--program-folder") && !args.isEmpty())
            programFolder = args.takeFirst();
        else if (arg == QLatin1String("--data") && !args.isEmpty())
            data = args.takeFirst();
        else if (arg == QLatin1String("--objects") && !args.isEmpty())
            objects = args.takeFirst();
        else if (arg == QLatin1String("--stand-in-picture") && !args.isEmpty())
            standIn = args.takeFirst();
        else
            return usage();
    }
    if (programFolder.isEmpty() || (!standIn.isEmpty() && !contentAddress))
        return usage();
    QByteArray standInBytes = standInPicture();
    if (!standIn.isEmpty()) {
        QFile file(standIn);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fakeobjectstore_server: cannot read %s\n", qPrintable(standIn));
            return 1;
        }
        standInBytes = file.readAll();
    }

    fake::FakeObjectStore store;
    if (!store.isListening() || !store.writeClientSettings(programFolder)) {
        std::fprintf(stderr, "fakeobjectstore_server: cannot listen or write the settings\n");
        return 1;
    }
    if (!data.isEmpty() && !store.keepIn(data)) {
        std::fprintf(stderr, "fakeobjectstore_server: cannot keep the store in %s\n", qPrintable(data));
        return 1;
    }
    if (!objects.isEmpty() && !storeFolder(objects, store)) {
        std::fprintf(stderr, "fakeobjectstore_server: cannot read the objects below %s\n", qPrintable(objects));
        return 1;
    }
    if (contentAddress) {
        if (!nameContentAddress(programFolder, store.bucketAddress() + QLatin1Char('/'))) {
            std::fprintf(stderr, "fakeobjectstore_server: no config/kexon below %s to name the content host in\n",
                         qPrintable(programFolder));
            return 1;
        }
        store.setStandInPicture(standInBytes);
    }
    if (!quitOnStopSignals(app)) {
        std::fprintf(stderr, "fakeobjectstore_server: cannot take the stop signals\n");
        return 1;
    }
    std::printf("fakeobjectstore listening on 127.0.0.1:%u, bucket %s\n", unsigned(store.port()),
                qPrintable(store.account().bucket));
    std::fflush(stdout);
    return app.exec();
}
