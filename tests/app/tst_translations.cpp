// The program's translation files against its sources: every text the code
// translates that holds a Latin letter has its finished Chinese under the
// context the code asks in, and no entry waits for a text the code no longer
// asks for (a text moved to another class shows in English). lupdate reads the
// sources as a translator's tools would, into a merged copy of the files.
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

struct Message
{
    QString context;
    QString source;
    QString state; // the translation's type: empty when finished
    QString translation;
};

QStringList listOf(const char* joined)
{
    return QString::fromUtf8(joined).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Runs a Qt tool; an empty text when it ran well, else what went wrong.
QString run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return QString();
}

QList<Message> readMessages(const QString& path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = Message{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.state = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages.append(message);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QString shown(const Message& message)
{
    return message.context + QStringLiteral(": \"") + message.source + QLatin1Char('"');
}

// What lupdate finds wrong when it reads folders into a merged copy of files.
struct Findings
{
    QString failure; // a tool that did not run, or nothing read
    QStringList untranslated;
    QStringList stale;
};

Findings check(const QStringList& files, const QStringList& folders)
{
    Findings findings;
    QTemporaryDir work;
    if (!work.isValid()) {
        findings.failure = QStringLiteral("no temporary folder");
        return findings;
    }
    const QString merged = work.filePath(QStringLiteral("program.ts"));

    QStringList convert;
    for (const QString& file : files)
        convert << QStringLiteral("-i") << file;
    convert << QStringLiteral("-o") << merged;
    findings.failure = run(QStringLiteral(KX_LCONVERT), convert);
    if (!findings.failure.isEmpty())
        return findings;

    QStringList update{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none")};
    update << folders << QStringLiteral("-ts") << merged;
    findings.failure = run(QStringLiteral(KX_LUPDATE), update);
    if (!findings.failure.isEmpty())
        return findings;

    // A text without a Latin letter reads the same untranslated.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QList<Message> messages = readMessages(merged);
    if (messages.isEmpty())
        findings.failure = QStringLiteral("no messages in ") + files.join(QLatin1Char(' '));
    for (const Message& message : messages) {
        if (message.state == QLatin1String("obsolete") || message.state == QLatin1String("vanished"))
            findings.stale << shown(message);
        else if (message.source.contains(latin) && (!message.state.isEmpty() || message.translation.isEmpty()))
            findings.untranslated << shown(message);
    }
    return findings;
}

TEST(ProgramTranslations, EveryTranslatedTextOfTheSourcesHasItsChineseUnderItsContext)
{
    const QStringList files = listOf(KX_PROGRAM_TRANSLATIONS);
    ASSERT_FALSE(files.isEmpty());
    const Findings findings = check(files, listOf(KX_PROGRAM_SOURCES));
    ASSERT_EQ(findings.failure, QString());
    EXPECT_EQ(findings.untranslated, QStringList()) << "texts the program shows in English";
    EXPECT_EQ(findings.stale, QStringList()) << "translations no code asks for in their context";
}

// Each library ships its own texts: the file in a folder's translations/
// holds every text of that folder's sources and no other, so a library never
// shows its texts in Chinese only because another library's file came along.
TEST(ProgramTranslations, EachLibrarysTextsAreInItsOwnFile)
{
    for (const QString& file : listOf(KX_PROGRAM_TRANSLATIONS)) {
        SCOPED_TRACE(file.toStdString());
        QDir folder = QFileInfo(file).dir();
        ASSERT_EQ(folder.dirName(), QStringLiteral("translations"));
        ASSERT_TRUE(folder.cdUp());
        const Findings findings = check({file}, {folder.path()});
        ASSERT_EQ(findings.failure, QString());
        EXPECT_EQ(findings.untranslated, QStringList()) << "texts of the folder missing from its file";
        EXPECT_EQ(findings.stale, QStringList()) << "texts of the file that its folder does not ask for";
    }
}

} // namespace
