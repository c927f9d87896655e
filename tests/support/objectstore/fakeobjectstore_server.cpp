// Serves a fake object store on 127.0.0.1 until it is stopped, for trying the
// upload and download paths by hand. It writes the store's account into the
// program folder's settings so that a program started from that folder talks
// to it. Usage: fakeobjectstore_server --program-folder <dir>
#include "FakeObjectStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--program-folder"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: fakeobjectstore_server --program-folder <dir>\n");
        return 2;
    }
    fake::FakeObjectStore store;
    if (!store.isListening() || !store.writeClientSettings(args.at(at + 1))) {
        std::fprintf(stderr, "fakeobjectstore_server: cannot listen or write the settings\n");
        return 1;
    }
    std::printf("fake object store on 127.0.0.1:%u, bucket %s\n", unsigned(store.port()),
                qPrintable(store.account().bucket));
    std::fflush(stdout);
    return app.exec();
}
