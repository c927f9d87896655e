// A whole sign-in (DVN_LoginIn: the button pressed as soon as the login page
// shows, the account service, the user's database made ready, the first
// synchronisation) of a user whose database is about 1 GB (--database-mb=N;
// 1.8 million task rows at 1024), against the same sign-in of a user with a
// fresh database, in the same run, against the account service and the fake
// backend on 127.0.0.1. The database is laid out once and read through before
// the rounds, so that its pages are in the system's cache. Prints the median
// ratio of paired rounds (--rounds=N, 3 by default) and the longest time the
// window's event loop stood still from the press to the end of each sign-in,
// which a person feels as a window that does not answer (aim: 200 ms).
#include "LoginTestSupport.h"

#include "BenchStart.h"
#include "EventLoopGaps.h"
#include "FakeBackend.h"
#include "LoginPageShown.h"
#include "LongestGaps.h"
#include "OslTestFolder.h"
#include "PairedRounds.h"

#include "BackendCommands.h"
#include "DVNLogin.h"
#include "LoginUserInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextCodec>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kLargeUser = QStringLiteral("3000000001");
const QString kFreshUser = QStringLiteral("3000000002");

struct World
{
    OslTestFolder folder;
    fake::FakeBackend backend;
    AccountServices services;
};

World* g_world = nullptr;

bool execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "laying out the database: %s\n", message ? message : "?");
    sqlite3_free(message);
    return false;
}

// The template with task rows of about 560 bytes each (a description of 450
// characters) added until the file holds the given size. The number of rows,
// 0 when the database could not be laid out.
int layLargeDatabase(const QString& userFolder, qint64 megabytes)
{
    const QString path = userFolder + QStringLiteral("/data.db");
    if (!QDir().mkpath(userFolder) || !QFile::copy(QDir(userFolder).filePath(QStringLiteral("../data_template.db")), path))
        return 0;
    sqlite3* db = nullptr;
    bool laid = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && execute(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF");
    const qint64 target = megabytes * 1024 * 1024;
    int from = 0;
    for (; laid && QFileInfo(path).size() < target; from += 100000) {
        const std::string insert =
            "BEGIN; WITH RECURSIVE n(x) AS (SELECT " + std::to_string(from) + " UNION ALL SELECT x + 1 FROM n WHERE x < "
            + std::to_string(from + 99999)
            + ") INSERT INTO tb_project_tasks SELECT 'P-' || (x % 400), 'T-' || x, hex(randomblob(225)), "
              "'2016-03-01 08:00:00', '2016-03-08 18:00:00', '3000000001', '2016-03-01 07:59:00', x % 4, 0, x % 8, "
              "'' FROM n; COMMIT";
        laid = execute(db, insert.c_str());
    }
    laid = laid && execute(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    return laid ? from : 0;
}

// Reads the file through once, so that its pages are in the system's cache.
void warm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.read(1 << 20).isEmpty()) {
    }
}

struct Case
{
    QString user;
    std::string title;
    std::vector<qint64> gapsMs; // the longest gap of each run
};

// Signs in as soon as the login page shows; the meter starts right before
// the account is typed and the button pressed.
void signInOnceShown(std::unique_ptr<EventLoopGaps>& gaps)
{
    whenLoginPageShows([&gaps](QWidget* page) {
        gaps = std::make_unique<EventLoopGaps>();
        signInOn(page, QStringLiteral("13800138000"), QStringLiteral("Pa55&word"));
    });
}

void signIn(benchmark::State& state, Case& c)
{
    const QByteArray reply = QStringLiteral(R"({"success":true,"uid":%1})").arg(c.user).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        g_world->services.answer("/account/login.do", TestHttpServer::Reply::json(reply));
        if (c.user == kFreshUser)
            QDir(g_world->folder.userFolder(kFreshUser)).removeRecursively();
        std::unique_ptr<EventLoopGaps> gaps;
        signInOnceShown(gaps);
        state.ResumeTiming();

        LoginUserInfo info;
        const int result = DVN_LoginIn(&info);

        state.PauseTiming();
        if (gaps)
            c.gapsMs.push_back(gaps->longestMs());
        state.ResumeTiming();
        if (result != 0 || info.userId != c.user) {
            state.SkipWithError("the sign-in failed");
            break;
        }
    }
}

int runCases(int rounds, qint64 megabytes)
{
    const std::string large = "sign-in, " + std::to_string(megabytes) + " MB database";
    std::vector<Case> cases = {{kFreshUser, "sign-in, fresh database", {}}, {kLargeUser, large, {}}};
    kxbench::PairedRounds pairs;
    pairs.add(large + " / fresh one", "sign_in_fresh_database", [&cases](benchmark::State& state) { signIn(state, cases[0]); },
              "sign_in_large_database", [&cases](benchmark::State& state) { signIn(state, cases[1]); },
              [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    for (const Case& c : cases)
        kxbench::printLongestGaps(c.title, c.gapsMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    qint64 megabytes = 1024;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--database-mb=", 14) == 0)
            megabytes = std::max(1, std::atoi(argv[i] + 14));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QApplication app(argc, argv);
    // The libraries' debug lines would bury the report.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    World world;
    g_world = &world;
    if (!world.folder.isReady() || !world.backend.start() || !world.services.server().isListening()) {
        std::fprintf(stderr, "the program folder, the fake backend or the account service could not be set up\n");
        return 1;
    }
    writeLoginConfiguration(world.folder.folder().path(), world.services, world.backend.port());
    world.backend.setReply(CmdUserData, fake::Reply::code(0));
    const int rows = layLargeDatabase(world.folder.userFolder(kLargeUser), megabytes);
    if (rows == 0)
        return 1;
    std::printf("a user database of %lld MB with %d task rows\n", megabytes, rows);
    warm(world.folder.databasePath(kLargeUser));

    const int code = runCases(start.rounds(), megabytes);
    benchmark::Shutdown();
    return code;
}
