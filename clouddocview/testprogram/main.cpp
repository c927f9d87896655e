// TestCloudDocView [--project <id>] [--user <id>] [--name <project name>]
// Shows the cloud file browser for one project and user, with the program
// folder's configuration, style sheet and translations.
#include "AppLoaders.h"
#include "FolderNames.h"
#include "TestCloudDocView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextCodec>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());
    loadStyleSheet(QString());
    loadLanguage(QStringLiteral("chinese"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the cloud files of one project."));
    parser.addHelpOption();
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project's id."),
                                     QStringLiteral("id"), QString::fromLatin1(TestCloudDocView::kDefaultProjectId));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The user's id."), QStringLiteral("id"),
                                  QString::fromLatin1(TestCloudDocView::kDefaultUserId));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The project's name."),
                                  QStringLiteral("name"), QString::fromLatin1(TestCloudDocView::kDefaultProjectName));
    parser.addOptions({project, user, name});
    parser.process(app);

    const QString userId = parser.value(user);
    // The user's transfer list lives in a folder named after the user.
    if (!ProgramFolder::isSingleFolderName(userId)) {
        std::fprintf(stderr, "TestCloudDocView: the user id must be a single folder name: \"%s\"\n",
                     qPrintable(userId));
        return 2;
    }

    TestCloudDocView window(parser.value(project), userId, parser.value(name), nullptr);
    window.setWindowTitle(QStringLiteral("TestCloudDocView"));
    window.resize(1100, 720);
    window.show();
    return app.exec();
}
