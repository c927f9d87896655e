#include "AppLoaders.h"

#include "ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTextCodec>
#include <QTextStream>
#include <QTranslator>
#include <QtDebug>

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
