// The program's translation files against its sources: every text the code
// translates that holds a Latin letter has its finished Chinese under the
// context the code asks in, and no entry waits for a text the code no longer
// asks for (a text moved to another class shows in English). lupdate reads the
// sources as a translator's tools would, into a merged copy of the files.
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

TEST(ProgramTranslations, EveryTranslatedTextOfTheSourcesHasItsChineseUnderItsContext)
{
    const QStringList files = listOf(KX_PROGRAM_TRANSLATIONS);
    ASSERT_FALSE(files.isEmpty());
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString merged = work.filePath(QStringLiteral("program.ts"));

    QStringList convert;
    for (const QString& file : files)
        convert << QStringLiteral("-i") << file;
    convert << QStringLiteral("-o") << merged;
    ASSERT_EQ(run(QStringLiteral(KX_LCONVERT), convert), QString());

    QStringList update{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none")};
    for (const QString& folder : listOf(KX_PROGRAM_SOURCES))
        update << folder;
    update << QStringLiteral("-ts") << merged;
    ASSERT_EQ(run(QStringLiteral(KX_LUPDATE), update), QString());

    // A text without a Latin letter reads the same untranslated.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList untranslated;
    QStringList stale;
    const QList<Message> messages = readMessages(merged);
    ASSERT_FALSE(messages.isEmpty());
    for (const Message& message : messages) {
        if (message.state == QLatin1String("obsolete") || message.state == QLatin1String("vanished"))
            stale << shown(message);
        else if (message.source.contains(latin) && (!message.state.isEmpty() || message.translation.isEmpty()))
            untranslated << shown(message);
    }
    EXPECT_EQ(untranslated, QStringList()) << "texts the program shows in English";
    EXPECT_EQ(stale, QStringList()) << "translations no code asks for in their context";
}

} // namespace
