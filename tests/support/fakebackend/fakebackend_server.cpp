// Serves canned replies from a folder on 127.0.0.1, or the sample world of a
// sample folder, so that the client (or a demo) can run against a backend
// without one:
//
//   fakebackend_server (--replies <folder> [--replies <folder>...] | --sample <folder>) [--port N]
//                      [--program-folder <dir>] [--version V] [--delay <command>:<ms>...]
//
// With --replies each "<command>.txt" in a folder holds the reply to that
// command as a pb_clt_t_user in protobuf text format; a first line
// "# result: N" sets the result code; a later folder's file replaces an
// earlier one's. A "<command>-<key>.txt" answers only the requests whose first
// string argument is <key> (a project's details, say), before "<command>.txt"
// does. Commands without a file get an empty reply with result 0. With
// --sample the backend keeps the world of a sample folder for the run (see
// SampleBackend): users, projects, cloud files, tasks and message groups,
// its task times counted from the day the server starts. With
// --program-folder the client configuration pointing at this server is
// written there. Each --delay makes every answer to that command come that
// many milliseconds late, after the request was carried out (a stalled
// backend). Prints "fakebackend listening on 127.0.0.1:<port>" and runs
// until SIGINT or SIGTERM.
#include "CannedReplies.h"
#include "FakeBackend.h"
#include "SampleBackend.h"

#include <QList>
#include <QPair>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: fakebackend_server (--replies <folder> [--replies <folder>...] | --sample <folder>) "
                 "[--port N] [--program-folder <dir>] [--version V] [--delay <command>:<ms>...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList replies;
    QString programFolder, sample;
    int port = 0, version = 7;
    QList<QPair<int, int>> delays;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (arg == "--replies")
            replies << QString::fromLocal8Bit(value);
        else if (arg == "--sample")
            sample = QString::fromLocal8Bit(value);
        else if (arg == "--port")
            port = std::atoi(value);
        else if (arg == "--program-folder")
            programFolder = QString::fromLocal8Bit(value);
        else if (arg == "--version")
            version = std::atoi(value);
        else if (arg == "--delay") {
            const QStringList parts = QString::fromLatin1(value).split(QLatin1Char(':'));
            bool commandOk = false, msOk = false;
            const int command = parts.value(0).toInt(&commandOk);
            const int ms = parts.value(1).toInt(&msOk);
            if (parts.size() != 2 || !commandOk || !msOk || ms < 0)
                return usage();
            delays.append({command, ms});
        }
        else
            return usage();
    }
    if (replies.isEmpty() == sample.isEmpty() || port < 0 || port > 65535)
        return usage();

    // Block the stop signals before the server thread starts, then wait for one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QString error;
    fake::CannedReplies canned;
    for (const QString& folder : replies) {
        if (!canned.load(folder, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    fake::SampleBackend world;
    if (!sample.isEmpty() && !world.load(sample, QDate::currentDate(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Declared after what its handler reads, so that it stops first.
    fake::Settings settings;
    settings.version = version;
    fake::FakeBackend backend(settings);
    if (sample.isEmpty())
        backend.setHandler([&canned](const fake::Request& request) {
            return canned.answer(request).value_or(fake::Reply());
        });
    else
        world.install(backend);
    for (const auto& delay : delays)
        backend.delayAnswers(delay.first, delay.second);
    if (!backend.start(std::uint16_t(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (!programFolder.isEmpty() && !backend.writeClientConfig(programFolder, version)) {
        std::fprintf(stderr, "cannot write the client configuration below %s\n", qPrintable(programFolder));
        return 1;
    }
    std::printf("fakebackend listening on 127.0.0.1:%u\n", unsigned(backend.port()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    backend.stop();
    const QStringList errors = backend.verificationErrors();
    for (const QString& error : errors)
        std::fprintf(stderr, "bad frame: %s\n", qPrintable(error));
    std::printf("fakebackend served %d requests\n", int(backend.requests().size()));
    return errors.isEmpty() ? 0 : 3;
}
