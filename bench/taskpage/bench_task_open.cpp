// Opening a task's dialog, served by the fake backend's task board, in a fresh
// process each time (this program started again with --child=...):
//   - a plain task: a camera-sized picture (1600 x 1200) and a document
//     attached, two short reports;
//   - a large one: 500 attachments (every other one such a picture, each
//     under a key of its own, the others documents) and a work report of
//     1 MB of text.
// The pictures' copies are already in the user's temporary folder, as after
// an earlier look, so nothing waits for a download. Each child opens the
// dialog over a 1600 x 1000 window, lets it settle, scrolls its form to the
// end, and then switches to the work flow; it prints its peak resident size
// and the longest time its event loop stood still in each of the three steps
// (what a person feels as a window that does not answer). Printed: the
// median of --rounds=N runs (3 by default) of each task, and the large
// task's peak above the plain one's (aim: 200 MB) and longest stills (aim:
// 200 ms).
#include "BenchStart.h"
#include "EventLoopGaps.h"
#include "PlainPhoto.h"
#include "ProcessMemory.h"
#include "Spread.h"
#include "TaskBenchSetup.h"
#include "WriteFile.h"

#include "FakeBackend.h"
#include "TaskBoard.h"

#include "IDVNPrjTaskStorager.h"
#include "LocalZone.h"
#include "ProgramFolder.h"
#include "ProjectManager.h"
#include "Session/UserSession.h"
#include "Task/ViewTaskDlg.h"

#include "pb_hxr.pb.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace taskbench;

const char kProject[] = "9200";
const char kPlainTask[] = "9200_t1";
const char kLargeTask[] = "9200_t2";
constexpr int kLargeAttachments = 500;
constexpr int kReportBytes = 1024 * 1024;
const QSize kPhoto(1600, 1200);
const QSize kScreen(1600, 1000);

QString photoKey(int i)
{
    const QByteArray name = QStringLiteral("现场照片%1.jpg").arg(i).toUtf8();
    return QStringLiteral("file/%1.jpg")
        .arg(QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Md5).toHex()));
}

QString documentKey(int i)
{
    const QByteArray name = QStringLiteral("验收记录%1.pdf").arg(i).toUtf8();
    return QStringLiteral("file/%1.pdf")
        .arg(QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Md5).toHex()));
}

void attach(pb_prj_t_task& task, const QString& key, const QString& name, int type)
{
    pb_prj_t_base_file& file = *task.add_f_attach_list();
    file.mutable_f_baseinfo()->set_f_attach_name(name.toStdString());
    file.mutable_f_baseinfo()->set_f_attach_type(type);
    file.mutable_f_baseinfo()->set_f_attach_url(key.toStdString());
    file.mutable_f_baseinfo()->set_f_attach_size(300000);
    file.set_f_cre_uin(91001);
    file.set_f_cre_name("王工");
}

void report(pb_prj_t_task_details& details, int n, const std::string& text, qint64 time)
{
    pb_prj_t_task_report& report = *details.add_f_report_list();
    report.set_f_report_id(details.f_task().f_task_id() + "_r" + std::to_string(n));
    report.mutable_f_sponsor()->set_f_uid(91002);
    report.mutable_f_sponsor()->set_f_name("李监理");
    report.set_f_content(text);
    report.set_f_content_type(1);
    report.set_f_report_time(quint32(time));
}

pb_prj_t_task_details task(const char* id, int attachments, bool longReport)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    pb_prj_t_task_details details;
    pb_prj_t_task& task = *details.mutable_f_task();
    task.set_f_task_id(id);
    task.set_f_prj_id(kProject);
    task.set_f_task_type(1);
    task.set_f_task_desc("三号楼基础钢筋验收，请监理到场旁站");
    task.set_f_task_desc_type(1);
    task.set_f_position("三号楼");
    task.mutable_f_sponsor()->set_f_uid(91001);
    task.mutable_f_sponsor()->set_f_name("王工");
    pb_prj_t_user& receiver = *task.add_f_members();
    receiver.set_f_uid(91002);
    receiver.set_f_name("李监理");
    task.set_f_task_status(0);
    task.set_f_task_begin(int(now - 3600));
    task.set_f_task_end(int(now + 3 * 86400));
    for (int i = 0; i < attachments; ++i) {
        if (i % 2 == 0)
            attach(task, photoKey(i), QStringLiteral("现场照片%1.jpg").arg(i), 2);
        else
            attach(task, documentKey(i), QStringLiteral("验收记录%1.pdf").arg(i), 1);
    }
    if (longReport) {
        const std::string line = "已到场，钢筋间距抽查合格，附现场照片。 The spacing was checked on every floor. ";
        std::string text;
        while (text.size() < size_t(kReportBytes))
            text += line;
        report(details, 1, text, now - 600);
    } else {
        report(details, 1, "已到场，钢筋间距抽查合格，附现场照片。", now - 7200);
        report(details, 2, "验收记录已签字，见附件。", now - 3600);
    }
    return details;
}

// The copies of every picture of both tasks in the user's temporary folder
// below temp, as the tiles keep them.
bool placePictures(const QString& temp)
{
    const QString tiles = temp + QStringLiteral("/kx-temp-%1").arg(getuid());
    const QString folder = tiles + QStringLiteral("/file");
    if (::mkdir(QFile::encodeName(tiles).constData(), 0700) != 0 || !QDir().mkpath(folder))
        return false;
    const QByteArray bytes = kxbench::plainPhoto(kPhoto);
    for (int i = 0; i < kLargeAttachments; i += 2) {
        if (!kxbench::writeFile(temp + QStringLiteral("/kx-temp-%1/").arg(getuid()) + photoKey(i), bytes))
            return false;
    }
    return true;
}

// Runs the event loop for ms milliseconds.
void spin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The longest still of the event loop while step runs on it and the loop
// goes on for settleMs.
qint64 stillWhile(const std::function<void()>& step, int settleMs)
{
    EventLoopGaps gaps;
    QTimer::singleShot(0, step);
    spin(settleMs);
    return gaps.longestMs();
}

// Child: prints "<peak KiB> <open ms> <scroll ms> <flow ms>" as its last line.
int openChild(const QString& folder, const QString& taskId)
{
    ProgramFolder::setPath(folder);
    useStyle();
    if (!signIn()) {
        std::fprintf(stderr, "cannot sign in\n");
        return 1;
    }
    IDVNPrjTask* opened = nullptr;
    if (ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK)->getTask(taskId, opened) != 0 || !opened) {
        std::fprintf(stderr, "the task %s was not fetched\n", qPrintable(taskId));
        return 1;
    }
    QWidget window;
    window.resize(kScreen);
    window.show();
    spin(200);

    std::unique_ptr<ViewTaskDlg> dialog;
    const qint64 openMs = stillWhile(
        [&] {
            dialog = std::make_unique<ViewTaskDlg>(opened, &window);
            dialog->setTitleTxt(QStringLiteral("任务详情"));
            dialog->show();
        },
        1500);
    auto* scroll = qobject_cast<QScrollArea*>(dialog->details());
    const qint64 scrollMs = stillWhile(
        [scroll] { scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum()); }, 1000);
    const qint64 flowMs = stillWhile([&] { dialog->onSwitchInfoOrFlow(); }, 1500);
    std::printf("%ld %lld %lld %lld\n", kxtest::peakResidentKib(), openMs, scrollMs, flowMs);
    dialog.reset();
    opened->release();
    UserSession::instance().unInitialize();
    return 0;
}

struct Figures
{
    long peakKiB = -1;
    qint64 openMs = -1, scrollMs = -1, flowMs = -1;
};

bool measure(const QString& folder, const QString& temp, const char* taskId, Figures& figures)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kx.*.debug=false"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child=open"), QStringLiteral("--folder=") + folder,
                   QStringLiteral("--task=") + QLatin1String(taskId)});
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return false;
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> values = lines.last().simplified().split(' ');
    if (values.size() != 4)
        return false;
    figures = {values[0].toLong(), values[1].toLongLong(), values[2].toLongLong(), values[3].toLongLong()};
    return figures.peakKiB > 0;
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    const int rounds = start.rounds();
    // As the program starts.
    loadLocalZoneOnce();
    QString child, childFolder, childTask;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = QString::fromLatin1(argv[i] + 8);
        else if (std::strncmp(argv[i], "--folder=", 9) == 0)
            childFolder = QString::fromLocal8Bit(argv[i] + 9);
        else if (std::strncmp(argv[i], "--task=", 7) == 0)
            childTask = QString::fromLatin1(argv[i] + 7);
    }
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    if (child == QLatin1String("open"))
        return openChild(childFolder, childTask);

    fake::FakeBackend backend;
    fake::TaskBoard board;
    board.addTask(task(kPlainTask, 2, false));
    board.addTask(task(kLargeTask, kLargeAttachments, true));
    board.install(backend);
    QTemporaryDir folder, temp;
    if (!backend.start() || !layOut(folder.path(), backend) || !placePictures(temp.path())) {
        std::fprintf(stderr, "cannot start the backend, lay out the program folder or place the pictures\n");
        return 1;
    }

    std::vector<long> plainPeaks, largePeaks;
    std::vector<qint64> plainStills, openStills, scrollStills, flowStills;
    for (int round = 1; round <= rounds; ++round) {
        Figures plain, large;
        if (!measure(folder.path(), temp.path(), kPlainTask, plain)
            || !measure(folder.path(), temp.path(), kLargeTask, large)) {
            std::fprintf(stderr, "a measuring process failed\n");
            return 1;
        }
        std::printf("round %d: plain task %ld KiB, still %lld/%lld/%lld ms; large task %ld KiB, still "
                    "%lld/%lld/%lld ms (open/scroll/flow)\n",
                    round, plain.peakKiB, plain.openMs, plain.scrollMs, plain.flowMs, large.peakKiB, large.openMs,
                    large.scrollMs, large.flowMs);
        plainPeaks.push_back(plain.peakKiB);
        largePeaks.push_back(large.peakKiB);
        plainStills.push_back(std::max({plain.openMs, plain.scrollMs, plain.flowMs}));
        openStills.push_back(large.openMs);
        scrollStills.push_back(large.scrollMs);
        flowStills.push_back(large.flowMs);
    }
    std::printf("\nopening a task of %d attachments and a %d-byte report, medians of %d rounds:\n",
                kLargeAttachments, kReportBytes, rounds);
    std::printf("  peak memory %ld KiB, %ld KiB above the plain task's %ld KiB (aim: within 200 MB)\n",
                kxbench::median(largePeaks), kxbench::median(largePeaks) - kxbench::median(plainPeaks), kxbench::median(plainPeaks));
    std::printf("  longest still of the event loop: opening %lld ms, scrolling to the end %lld ms, "
                "the work flow %lld ms; the plain task %lld ms (aim: 200 ms)\n",
                kxbench::median(openStills), kxbench::median(scrollStills), kxbench::median(flowStills), kxbench::median(plainStills));
    return 0;
}
