// TestCloudDocView [--project <id>] [--user <id>] [--name <project name>]
// Shows the cloud file browser for one project and user, with the program
// folder's configuration, style sheet and translations, and writes one line
// saying what it shows.
#include "AppLoaders.h"
#include "FolderNames.h"
#include "ScreenPictures.h"
#include "TestCloudDocView.h"

#include <QApplication>
#include <QStringList>
#include <QTextCodec>

#include <cstdio>

namespace {

struct Options
{
    QString project = QString::fromLatin1(TestCloudDocView::kDefaultProjectId);
    QString user = QString::fromLatin1(TestCloudDocView::kDefaultUserId);
    QString name = QString::fromLatin1(TestCloudDocView::kDefaultProjectName);
    bool help = false;
    QString error;
};

const char kUsage[] = "Usage: TestCloudDocView [--project <id>] [--user <id>] [--name <project name>]\n"
                      "Shows the cloud files of one project.\n";

// Takes the program's own options out of the command line, before Qt reads
// it: the X11 platform takes "-name" and "--name" for itself. What is left
// (Qt's own options) stays in argc and argv, in order.
Options takeOwnOptions(int& argc, char** argv)
{
    Options options;
    const struct {
        const char* flag;
        QString* value;
    } valued[] = {{"--project", &options.project}, {"--user", &options.user}, {"--name", &options.name}};
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        bool own = false;
        for (const auto& option : valued) {
            const QString flag = QString::fromLatin1(option.flag);
            if (argument.startsWith(flag + QLatin1Char('='))) {
                *option.value = argument.mid(flag.size() + 1);
                own = true;
            } else if (argument == flag) {
                if (i + 1 < argc)
                    *option.value = QString::fromLocal8Bit(argv[++i]);
                else
                    options.error = flag + QStringLiteral(" needs a value");
                own = true;
            }
        }
        if (!own)
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = takeOwnOptions(argc, argv);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "TestCloudDocView: %s\n%s", qPrintable(options.error), kUsage);
        return 2;
    }
    // The user's transfer list lives in a folder named after the user.
    if (!ProgramFolder::isSingleFolderName(options.user)) {
        std::fprintf(stderr, "TestCloudDocView: the user id must be a single folder name: \"%s\"\n",
                     qPrintable(options.user));
        return 2;
    }

    useScreenPictures();
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());
    loadStyleSheet(QString());
    loadProgramLanguage();

    TestCloudDocView window(options.project, options.user, options.name, nullptr);
    window.setWindowTitle(QStringLiteral("TestCloudDocView"));
    window.resize(1100, 720);
    window.show();
    std::printf("TestCloudDocView: project \"%s\" (%s) for user \"%s\"\n", options.project.toUtf8().constData(),
                options.name.toUtf8().constData(), options.user.toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
