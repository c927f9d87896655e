// Peak memory of the home page showing 1,000 projects of the local store,
// against a bare widgets program showing a maximised frame. Each measurement
// is a fresh process (this program started again with --child=...), which
// prints its peak resident size; the parent prints the median ratio of the
// rounds (--rounds=N, 3 by default).
#include "BenchStart.h"
#include "HomeFrame.h"
#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "ProcessMemory.h"
#include "ProgramFolder.h"
#include "ProjectManager.h"
#include "ProjectStoragers.h"
#include "Spread.h"

#include "pb_hxr.pb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kProjects = 1000;
const char kUser[] = "90002";

// Shows the widget maximised and lets it paint.
void showAndPaint(QWidget& widget)
{
    widget.showMaximized();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    widget.repaint();
    QCoreApplication::processEvents();
}

int bareChild()
{
    QFrame frame;
    showAndPaint(frame);
    return 0;
}

bool copyBuilt(const QDir& built, const QDir& root, const QString& name)
{
    root.mkpath(QFileInfo(root.filePath(name)).path());
    return QFile::copy(built.filePath(name), root.filePath(name));
}

int homeChild()
{
    ::umask(022);
    QTemporaryDir folder;
    const QDir built(QStringLiteral(KX_PROGRAM_DIR));
    const QDir root(folder.path());
    // Because each copy runs only while ready is still true, the first failed copy skips the rest,
    // and the child exits with 1 before the database is opened.
    bool ready = copyBuilt(built, root, QStringLiteral("UserData/data_template.db"));
    for (const QString& name : QDir(built.filePath(QStringLiteral("DBDrivers"))).entryList(QDir::Files))
        ready = ready && copyBuilt(built, root, QStringLiteral("DBDrivers/") + name);
    for (const char* script : {"script/home/HomeFrame.js", "script/home/ProjectListView.js"})
        ready = ready && copyBuilt(built, root, QString::fromLatin1(script));
    // The folder must be set before ProjectManager::initialize, which opens the user's database
    // under it.
    ProgramFolder::setPath(folder.path());
    if (!ready || !ProjectManager::initialize(QString::fromLatin1(kUser), ProgramOffline)) {
        std::fprintf(stderr, "cannot lay out the program folder or open the user's database\n");
        return 1;
    }
    QFile style(built.filePath(QStringLiteral("qss/default.qss")));
    if (style.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));

    // The projects are saved to the local store and then released, so the page gets them from the
    // store and not from these objects.
    QList<IProjectInfo*> projects;
    for (int i = 0; i < kProjects; ++i) {
        pb_prj_t_info info;
        info.set_f_prj_id(QStringLiteral("P-%1").arg(i).toStdString());
        info.set_f_prj_name(QStringLiteral("第 %1 号楼工程").arg(i).toStdString());
        // Types run 1 to 8, member counts 0 to 39, and add times step by one hour per project.
        info.set_f_prj_type(1 + i % 8);
        info.set_f_province("江苏");
        info.set_f_city("南京");
        info.set_f_member_count(i % 40);
        info.set_f_add_time(1456761600 + i * 3600);
        projects << createProjectFromPb(info);
    }
    prjLocalStorager().saveList(projects);
    for (IProjectInfo* project : projects)
        project->release();

    // What the libraries, the style sheet and the store hold before the page.
    std::fprintf(stderr, "before the page: %ld KiB\n", kxtest::peakResidentKib());
    {
        // The page lives in its own scope, so it is destroyed before ProjectManager::unInitialize.
        HomeFrame page(nullptr);
        page.showProjects();
        showAndPaint(page);
        // The peak only counts if the list holds every saved project. Otherwise the exit code 1
        // makes the parent's measure return -1.
        if (page.projectListView()->projectCount() != kProjects) {
            std::fprintf(stderr, "the page shows %d projects\n", page.projectListView()->projectCount());
            return 1;
        }
        // The peak is printed while the page is still alive. The parent reads it from the last
        // line of stdout, because the stderr lines above are forwarded rather than read.
        std::printf("%ld\n", kxtest::peakResidentKib());
    }
    ProjectManager::unInitialize();
    return 0;
}

// Starts this program again with one --child= argument and waits up to 120 s. A timeout or a
// non-zero exit gives -1, an empty output also gives -1, and a last line that is not a number
// gives 0. main treats both as a failed measurement.
long measure(const QString& child)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {child});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    return lines.isEmpty() ? -1 : lines.last().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    const int rounds = start.rounds();
    const char* child = nullptr;
    // The argument is found before QApplication is made; 8 is the length of "--child=".
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
    }
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    if (child) {
        // Any child name other than "bare" runs the home page case. For the bare frame, main
        // prints the peak after bareChild returns, since the peak outlasts the frame.
        if (std::strcmp(child, "bare") == 0) {
            const int code = bareChild();
            std::printf("%ld\n", kxtest::peakResidentKib());
            return code;
        }
        return homeChild();
    }

    std::vector<double> ratios;
    long bare = 0;
    long home = 0;
    // Each round measures the bare process, then the home process, in fresh processes, and keeps
    // home/bare. For example, 60000 KiB and 150000 KiB give 2.50.
    for (int round = 0; round < rounds; ++round) {
        bare = measure(QStringLiteral("--child=bare"));
        home = measure(QStringLiteral("--child=home"));
        if (bare <= 0 || home <= 0) {
            std::fprintf(stderr, "a measuring process failed\n");
            return 1;
        }
        std::printf("round %d: bare frame %ld KiB, home page with %d projects %ld KiB\n", round + 1, bare,
                    kProjects, home);
        ratios.push_back(double(home) / double(bare));
    }
    // Only the ratios are summarised; the KiB values of each round were already printed above.
    const kxbench::Spread<double> spread = kxbench::spreadOf(ratios);
    std::printf("\nhome page with %d projects, peak memory against a bare maximised frame: median ratio %.2f "
                "(lowest %.2f, highest %.2f; aim <= 3)\n",
                kProjects, spread.median, spread.lowest, spread.highest);
    return 0;
}
