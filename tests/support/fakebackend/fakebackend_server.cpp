// Serves canned replies from a folder on 127.0.0.1, so that the client (or a demo)
// can run against a backend without one:
//
//   fakebackend_server --replies <folder> [--replies <folder>...] [--tasks <folder>] [--port N]
//                      [--program-folder <dir>] [--version V]
//
// Each "<command>.txt" in a folder holds the reply to that command as a
// pb_clt_t_user in protobuf text format; a first line "# result: N" sets the
// result code; a later folder's file replaces an earlier one's. A
// "<command>-<key>.txt" answers only the requests whose first string argument
// is <key> (a project's details, say), before "<command>.txt" does. Commands
// without a file get an empty reply with result 0. With
// --program-folder the client configuration pointing at this server is written
// there. With --tasks the backend keeps tasks, work reports and the projects'
// message groups (see TaskBoard): the folder's task records, dated from the
// day the server starts, and the groups of the canned replies. Prints
// "fakebackend listening on 127.0.0.1:<port>" and runs until SIGINT or SIGTERM.
#include "FakeBackend.h"
#include "TaskBoardSeed.h"

#include <google/protobuf/text_format.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <pthread.h>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: fakebackend_server --replies <folder> [--replies <folder>...] [--tasks <folder>] [--port N] "
                 "[--program-folder <dir>] [--version V]\n");
    return 2;
}

// Replies to one command for requests whose first argument is the key.
using KeyedReplies = std::map<std::pair<int, QString>, fake::CannedReply>;

// Loads every "<command>.txt" and "<command>-<key>.txt" of folder; false (with
// a message) on a bad file.
bool loadReplies(const QString& folder, fake::CannedReplies& replies, KeyedReplies& keyed)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", qPrintable(folder));
        return false;
    }
    const QRegularExpression resultLine(QStringLiteral("^#\\s*result:\\s*(\\d+)"));
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QString name = file.completeBaseName();
        const int dash = name.indexOf(QLatin1Char('-'));
        bool isNumber = false;
        const int command = name.left(dash).toInt(&isNumber, 10);
        if (!isNumber || command < 0 || command > 0xFFFF)
            continue;
        QFile input(file.filePath());
        if (!input.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.filePath()));
            return false;
        }
        const QByteArray text = input.readAll();
        pb_clt_t_user reply;
        if (!google::protobuf::TextFormat::ParseFromString(text.toStdString(), &reply)) {
            std::fprintf(stderr, "%s is no pb_clt_t_user in text format\n", qPrintable(file.filePath()));
            return false;
        }
        int result = 0;
        const auto match = resultLine.match(QString::fromUtf8(text));
        if (match.hasMatch())
            result = qBound(0, match.captured(1).toInt(), 255);
        if (dash < 0)
            replies[command] = {reply, result};
        else
            keyed[{command, name.mid(dash + 1)}] = {reply, result};
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList replies;
    QString programFolder, tasks;
    int port = 0, version = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (arg == "--replies")
            replies << QString::fromLocal8Bit(value);
        else if (arg == "--tasks")
            tasks = QString::fromLocal8Bit(value);
        else if (arg == "--port")
            port = std::atoi(value);
        else if (arg == "--program-folder")
            programFolder = QString::fromLocal8Bit(value);
        else if (arg == "--version")
            version = std::atoi(value);
        else
            return usage();
    }
    if (replies.isEmpty() || port < 0 || port > 65535)
        return usage();

    // Block the stop signals before the server thread starts, then wait for one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    fake::CannedReplies canned;
    KeyedReplies keyed;
    for (const QString& folder : replies) {
        if (!loadReplies(folder, canned, keyed))
            return 1;
    }
    fake::TaskBoard board;
    const bool withTasks = !tasks.isEmpty();
    if (withTasks) {
        QString error;
        if (!fake::seed::loadTasks(tasks, QDate::currentDate(), board, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        fake::seed::moveGroups(canned, board);
    }
    // Declared after what its handler reads, so that it stops first.
    fake::Settings settings;
    settings.version = version;
    fake::FakeBackend backend(settings);
    // A keyed reply first, then the board, then the command's canned reply.
    backend.setHandler([&](const fake::Request& request) {
        const auto forKey = keyed.find({int(request.command), request.args().value(0)});
        if (forKey != keyed.end())
            return fake::Reply::message(forKey->second.message, forKey->second.result);
        if (withTasks) {
            if (std::optional<fake::Reply> answer = board.answer(request))
                return *answer;
        }
        const auto forCommand = canned.find(int(request.command));
        if (forCommand != canned.end())
            return fake::Reply::message(forCommand->second.message, forCommand->second.result);
        return fake::Reply();
    });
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
