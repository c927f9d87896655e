// The task page of a project with 10,000 tasks over 100 weeks (one receiver
// each, short texts), served by the fake backend's task board:
//   - the size of the task list answer, and how many such tasks one answer
//     can carry before its enciphered body reaches the frame's limit;
//   - the time from TaskUI::reload to the painted current week, of fetching
//     and parsing the task list alone (the backend's part of a reload), and of
//     a week switch, against reading the same tasks and members raw with
//     sqlite3 from the user's database into plain structs, and the reload
//     against fetching and parsing alone (median of paired rounds,
//     --rounds=N, 5 by default); the page fills a maximised window;
//   - the peak memory of a fresh process at the page, against a fresh bare
//     widgets process doing the raw read under a maximised frame (each a
//     child process: this program started again with --child=...).
#include "BenchStart.h"
#include "PairedRounds.h"
#include "ProcessMemory.h"
#include "Spread.h"
#include "TaskBenchSetup.h"

#include "FakeBackend.h"
#include "TaskBoard.h"

#include "Calendar/OCalendarView.h"
#include "IDVNPrjTaskStorager.h"
#include "IProjectInfo.h"
#include "LocalZone.h"
#include "ProgramFolder.h"
#include "ProjectManager.h"
#include "Session/UserSession.h"
#include "Task/TaskUI.h"
#include "Task/TaskUIImpl.h"

#include "pb_hxr.pb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QVBoxLayout>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace taskbench;

constexpr int kTasks = 10000;
constexpr int kWeeks = 100;
constexpr int kMembers = 4;
// The enciphered body of an answer stops one byte short of this.
constexpr int kBodyLimit = 2047999;
const char kProject[] = "9100";

// The size of a body once enciphered: a fill to whole blocks of 8 bytes
// around the text, with 10 bytes of its own.
int encipheredSize(int plain)
{
    return plain + 10 + (8 - (plain + 10) % 8) % 8;
}

QDate thisMonday()
{
    const QDate today = QDate::currentDate();
    return today.addDays(1 - today.dayOfWeek());
}

// Task i: week i / 100 of the 100 around this one (this week is the 51st), on
// one or two days of that week; every status; one receiver.
pb_prj_t_task task(int i)
{
    static const char* const names[kMembers] = {"王工", "李监理", "张技术", "陈安全"};
    const int week = i / (kTasks / kWeeks) - kWeeks / 2;
    const QDate day = thisMonday().addDays(7 * week + i % 5);
    pb_prj_t_task task;
    task.set_f_task_id(QStringLiteral("%1_t%2").arg(QLatin1String(kProject)).arg(i).toStdString());
    task.set_f_prj_id(kProject);
    task.set_f_task_type(1 + i % 4);
    task.set_f_task_desc(QStringLiteral("第%1项检查").arg(i).toStdString());
    task.set_f_task_desc_type(1);
    task.mutable_f_sponsor()->set_f_uid(91001);
    task.mutable_f_sponsor()->set_f_name(names[0]);
    pb_prj_t_user& receiver = *task.add_f_members();
    receiver.set_f_uid(91001 + i % kMembers);
    receiver.set_f_name(names[i % kMembers]);
    task.set_f_task_status(i % 3);
    task.set_f_task_begin(int(QDateTime(day, QTime(9, 0)).toSecsSinceEpoch()));
    task.set_f_task_end(int(QDateTime(day.addDays(i % 2), QTime(18, 0)).toSecsSinceEpoch()));
    return task;
}

fake::Request listRequest()
{
    fake::Request request;
    request.command = CmdListTasks;
    for (const std::string& arg : {std::string(kUser), std::string(kProject), std::string("0"),
                                   std::string("100000"), std::string("0")})
        request.message.add_f_s_args(arg);
    return request;
}

// The answer's size, and how many tasks like these fit one answer.
void printAnswerSize(fake::TaskBoard& board)
{
    const QByteArray body = board.answer(listRequest())->body;
    const double perTask = double(body.size()) / kTasks;
    // The answer's size grows with its count: the largest count that fits,
    // by bisection (measuring every count up to it would be quadratic).
    const auto fits = [](int count) {
        pb_clt_t_user list;
        list.mutable_f_task_list()->set_f_prj_id(kProject);
        list.mutable_f_task_list()->set_f_update_type(1);
        list.mutable_f_task_list()->set_f_count(count);
        for (int i = 0; i < count; ++i)
            *list.mutable_f_task_list()->add_f_tasks() = task(i % kTasks);
        return encipheredSize(int(list.ByteSizeLong())) <= kBodyLimit;
    };
    int fitting = 0;  // the largest count known to fit (0: none)
    int tooMany = 1;  // after the doubling, the smallest count known not to fit
    while (fits(tooMany)) {
        fitting = tooMany;
        tooMany *= 2;
    }
    while (tooMany - fitting > 1) {
        const int middle = fitting + (tooMany - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooMany = middle;
    }
    std::printf("task list answer of %d tasks: %d bytes, %d enciphered (%.1f bytes a task); one answer "
                "carries at most %d such tasks (enciphered body below %d bytes)\n",
                kTasks, body.size(), encipheredSize(body.size()), perTask, fitting, kBodyLimit + 1);
}

// One task as a plain struct.
struct RawTask
{
    std::string id, desc, begin, end, sponsor, position;
    int status = 0, descType = 0, type = 0;
    std::vector<std::string> receivers;
};

std::string column(sqlite3_stmt* row, int index)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
    return text ? std::string(text, size_t(sqlite3_column_bytes(row, index))) : std::string();
}

// The project's tasks and their receivers, read raw.
std::vector<RawTask> readRaw(const QString& database)
{
    std::vector<RawTask> tasks;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return tasks;
    }
    std::unordered_map<std::string, size_t> byId;
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db,
                       "select f_task_id, f_task_desc, f_task_begin, f_task_end, f_sponsor, f_position, "
                       "f_task_status, f_task_desc_type, f_task_type from tb_project_tasks where f_prj_id = ?",
                       -1, &row, nullptr);
    sqlite3_bind_text(row, 1, kProject, -1, SQLITE_STATIC);
    while (sqlite3_step(row) == SQLITE_ROW) {
        RawTask task;
        task.id = column(row, 0);
        task.desc = column(row, 1);
        task.begin = column(row, 2);
        task.end = column(row, 3);
        task.sponsor = column(row, 4);
        task.position = column(row, 5);
        task.status = sqlite3_column_int(row, 6);
        task.descType = sqlite3_column_int(row, 7);
        task.type = sqlite3_column_int(row, 8);
        byId.emplace(task.id, tasks.size());
        tasks.push_back(std::move(task));
    }
    sqlite3_finalize(row);
    sqlite3_prepare_v2(db,
                       "select m.f_task_id, m.user_id from tb_task_members m join tb_project_tasks t "
                       "on t.f_task_id = m.f_task_id where t.f_prj_id = ?",
                       -1, &row, nullptr);
    sqlite3_bind_text(row, 1, kProject, -1, SQLITE_STATIC);
    while (sqlite3_step(row) == SQLITE_ROW) {
        const auto found = byId.find(column(row, 0));
        if (found != byId.end())
            tasks[found->second].receivers.push_back(column(row, 1));
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return tasks;
}

struct ProjectReleaser
{
    void operator()(IProjectInfo* project) const { project->release(); }
};

std::unique_ptr<IProjectInfo, ProjectReleaser> project()
{
    pb_prj_t_info info;
    info.set_f_prj_id(kProject);
    info.set_f_prj_name("城北快速路");
    return std::unique_ptr<IProjectInfo, ProjectReleaser>(createProjectFromPb(info));
}

// A maximised window holding the page of the project.
struct ShownPage
{
    std::unique_ptr<IProjectInfo, ProjectReleaser> shownProject = project();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TaskUI* frame = nullptr;

    // The page fills the maximised window, as the project page's tab fills
    // the main window.
    ShownPage()
    {
        frame = new TaskUI(window.get());
        auto* fill = new QVBoxLayout(window.get());
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(frame);
        frame->setProject(shownProject.get());
        window->showMaximized();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Loads the tasks and paints the current week; the number of its notes
    // in sight.
    int reloadAndPaint()
    {
        frame->reload();
        return paint();
    }

    int paint()
    {
        QCoreApplication::processEvents();
        window->repaint();
        return frame->page()->calendar()->placedNotes().size();
    }
};

void paintOnce(QWidget& widget)
{
    widget.showMaximized();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    widget.repaint();
    QCoreApplication::processEvents();
}

// Children: each prints its peak resident size as its last line.
int bareChild(const QString& database)
{
    QFrame frame;
    paintOnce(frame);
    const std::vector<RawTask> tasks = readRaw(database);
    frame.repaint();
    if (tasks.size() != size_t(kTasks)) {
        std::fprintf(stderr, "the raw read found %zu tasks\n", tasks.size());
        return 1;
    }
    std::printf("%ld\n", kxtest::peakResidentKib());
    return 0;
}

int pageChild(const QString& folder)
{
    ProgramFolder::setPath(folder);
    useStyle();
    if (!signIn()) {
        std::fprintf(stderr, "cannot sign in\n");
        return 1;
    }
    int notes = 0;
    {
        ShownPage page;
        notes = page.reloadAndPaint();
        if (page.frame->page()->taskCount() != kTasks || notes == 0) {
            std::fprintf(stderr, "the page holds %d tasks, %d notes this week\n", page.frame->page()->taskCount(),
                         notes);
            return 1;
        }
        std::printf("%ld\n", kxtest::peakResidentKib());
    }
    UserSession::instance().unInitialize();
    return 0;
}

long measure(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        return -1;
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    return lines.isEmpty() ? -1 : lines.last().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 5);
    const int rounds = start.rounds();
    // As the program starts.
    loadLocalZoneOnce();
    QString child, childFolder;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = QString::fromLatin1(argv[i] + 8);
        else if (std::strncmp(argv[i], "--folder=", 9) == 0)
            childFolder = QString::fromLocal8Bit(argv[i] + 9);
    }
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    if (child == QLatin1String("bare"))
        return bareChild(childFolder);
    if (child == QLatin1String("page"))
        return pageChild(childFolder);

    // A backend with the project's tasks for the timed page, another for the
    // memory children (a backend serves one client, and this process's
    // transport stays), each with a program folder naming it.
    fake::FakeBackend backend, childrenBackend;
    fake::TaskBoard board, childrenBoard;
    for (int i = 0; i < kTasks; ++i) {
        pb_prj_t_task_details details;
        *details.mutable_f_task() = task(i);
        board.addTask(details);
        childrenBoard.addTask(details);
    }
    board.install(backend);
    childrenBoard.install(childrenBackend);
    QTemporaryDir timedFolder, childrenFolder;
    if (!backend.start() || !childrenBackend.start() || !layOut(timedFolder.path(), backend)
        || !layOut(childrenFolder.path(), childrenBackend)) {
        std::fprintf(stderr, "cannot start the backend or lay out the program folders\n");
        return 1;
    }
    printAnswerSize(board);

    ProgramFolder::setPath(timedFolder.path());
    useStyle();
    if (!signIn()) {
        std::fprintf(stderr, "cannot sign in\n");
        return 1;
    }
    // The raw read's tasks: the same tasks and receivers, stored beforehand.
    {
        QList<IDVNPrjTask*> stored;
        for (int i = 0; i < kTasks; ++i)
            stored << createPrjTaskFromPb(task(i));
        ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK)->saveList(stored);
        for (IDVNPrjTask* each : stored)
            each->release();
    }
    const QString database = databaseOf(timedFolder.path());
    if (readRaw(database).size() != size_t(kTasks)) {
        std::fprintf(stderr, "the tasks were not stored\n");
        return 1;
    }

    auto page = std::make_unique<ShownPage>();
    std::printf("this week's notes in sight: %d\n", page->reloadAndPaint());
    benchmark::Initialize(&argc, argv);
    kxbench::PairedRounds cases;
    const kxbench::Body rawRead = [database](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(readRaw(database));
    };
    const kxbench::Tune tune = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
    };
    cases.add("reload to the painted current week vs raw read", "raw_read", rawRead, "reload_and_paint",
              [&page](benchmark::State& state) {
                  for (auto _ : state)
                      benchmark::DoNotOptimize(page->reloadAndPaint());
              },
              tune);
    // The part of a reload that is the backend's: the answer fetched and
    // parsed into task objects, without the page.
    const kxbench::Body fetchAndParse = [](benchmark::State& state) {
        auto* tasks = ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
        for (auto _ : state) {
            QList<IDVNPrjTask*> fetched;
            if (!tasks->enumTasks(QString::fromLatin1(kProject), fetched) || fetched.size() != kTasks)
                state.SkipWithError("the task list was not fetched");
            for (IDVNPrjTask* each : fetched)
                each->release();
        }
    };
    cases.add("task list fetched and parsed vs raw read", "raw_read_for_fetch", rawRead, "fetch_and_parse",
              fetchAndParse, tune);
    // What the page adds to the backend's part.
    cases.add("reload to the painted week vs fetched and parsed", "fetch_and_parse_for_reload", fetchAndParse,
              "reload_and_paint_again",
              [&page](benchmark::State& state) {
                  for (auto _ : state)
                      benchmark::DoNotOptimize(page->reloadAndPaint());
              },
              tune, 1.5);
    cases.add("week switch vs raw read", "raw_read_again", rawRead, "week_switch",
              [&page](benchmark::State& state) {
                  bool forward = true;
                  for (auto _ : state) {
                      TaskUIImpl* impl = page->frame->page();
                      (forward ? impl->nextWeekButton() : impl->previousWeekButton())->click();
                      forward = !forward;
                      benchmark::DoNotOptimize(page->paint());
                  }
              },
              tune, 1.5);
    cases.registerRounds(rounds);
    cases.runAndReport();
    page.reset();
    UserSession::instance().unInitialize();

    std::vector<double> ratios;
    for (int round = 0; round < std::min(rounds, 3); ++round) {
        const long bare = measure({QStringLiteral("--child=bare"), QStringLiteral("--folder=") + database});
        const long shown = measure({QStringLiteral("--child=page"), QStringLiteral("--folder=") + childrenFolder.path()});
        if (bare <= 0 || shown <= 0) {
            std::fprintf(stderr, "a measuring process failed\n");
            return 1;
        }
        std::printf("round %d: bare frame with the raw read %ld KiB, task page %ld KiB\n", round + 1, bare, shown);
        ratios.push_back(double(shown) / double(bare));
    }
    const kxbench::Spread<double> spread = kxbench::spreadOf(ratios);
    std::printf("task page with %d tasks, peak memory against a bare maximised frame doing the raw read: "
                "median ratio %.2f (lowest %.2f, highest %.2f; aim: held, 1.70 when each process first measured its own peak)\n",
                kTasks, spread.median, spread.lowest, spread.highest);
    return 0;
}
