#include "AppLoaders.h"

#include "ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextCodec>
#include <QTextStream>
#include <QLoggingCategory>
#include <QTranslator>
#include <QtDebug>

Q_LOGGING_CATEGORY(lcLanguage, "kx.widgets.language")

void loadLanguage(const QString& language)
{
    const QString name =
        language.isEmpty() ? QLocale::languageToString(QLocale::system().language()) : language;
    const QDir folder(ProgramFolder::path() + QStringLiteral("/language/") + name);
    if (!folder.exists())
        return;

    const QStringList files = folder.entryList({QStringLiteral("*.qm")}, QDir::Files | QDir::NoDotAndDotDot,
                                               QDir::Name);
    QTranslator* translator = nullptr;
    for (const QString& file : files) {
        if (!translator)
            translator = new QTranslator(qApp);
        if (translator->load(file, folder.path())) {
            QCoreApplication::installTranslator(translator);
            translator = nullptr;
        }
    }
    delete translator; // left over from a file that did not load
}

namespace {

// The toolkit's translation for the locale, installed once: a second call
// finds it among the application's children.
void loadToolkitLanguage(const QLocale& locale)
{
    static const QString name = QStringLiteral("kx_toolkit_translation");
    if (qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(name);
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qCDebug(lcLanguage).noquote() << "no toolkit translation for" << locale.name() << "in" << folder;
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}

} // namespace

void loadProgramLanguage()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Installed first, so that the program's own translations, searched
    // before it, have the last word.
    loadToolkitLanguage(chinese);
    loadLanguage(QStringLiteral("chinese"));
    QLocale::setDefault(chinese);
}

void loadStyleSheet(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? QStringLiteral("default.qss") : fileName;
    const QString path = ProgramFolder::path() + QStringLiteral("/qss/") + name;

    QString styleSheet;
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            QTextStream stream(&file);
            stream.setCodec(QTextCodec::codecForLocale());
            styleSheet = stream.readAll();
            file.close();
        }
    } else {
        qDebug().noquote() << "qss file not exits:" << path;
    }
    if (!styleSheet.isEmpty())
        qApp->setStyleSheet(styleSheet);
}
