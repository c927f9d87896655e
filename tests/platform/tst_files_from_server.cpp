// Files from the server on the user's disk: the local names they get, the
// types that run code, and the opener that tests replace.
#include "FileOpener.h"
#include "SafeLocalName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(FilesFromTheServer, ServerNamesBecomeOnePlainName)
{
    const struct {
        const char* name;
        const char* fileId;
        const char* local;
    } cases[] = {
        {"报告.pdf", "f1", "报告.pdf"},
        {"a;b=c.txt", "f1", "a;b=c.txt"},
        {"../../etc/passwd", "f1", "passwd"},
        {"/abs/path/plan.dwg", "f1", "plan.dwg"},
        {"..\\..\\evil.exe", "f1", "evil.exe"},
        {"dir/", "f1", "f1"},
        {"..", "f1", "f1"},
        {".", "f1", "f1"},
        {"", "f1", "f1"},
        {"a/..", "../f2", "f2"},
        {"..", "..", "download"},
        // Shown by a file manager without reordering: no ".exe" passed off as "gpj."
        {"photo\u202Egpj.exe", "f1", "photogpj.exe"},
        {"\u202E", "f1", "f1"},
        {"", "", "download"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeLocalName(QString::fromUtf8(c.name), QString::fromUtf8(c.fileId)), QString::fromUtf8(c.local))
            << c.name;
    EXPECT_EQ(safeLocalName(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "f3"), "f3");
}

TEST(FilesFromTheServer, ProgramsScriptsAndDesktopEntriesAreRecognised)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile program("/bin/true");
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray elf = program.readAll();
    const QByteArray script("#!/bin/sh\necho hello\n");
    const QByteArray entry("[Desktop Entry]\nType=Application\nName=x\nExec=xterm\n");
    const struct {
        const char* name;
        QByteArray content;
        bool code;
    } cases[] = {
        {"tool", elf, true},
        {"report.pdf", elf, true}, // named like a document
        {"run.sh", script, true},
        {"notes.txt", script, true},
        {"a.desktop", entry, true},
        {"readme", entry, true},
        {"setup.exe", QByteArray("MZ\x90\x00\x03", 5), true},
        {"app.jar", QByteArray("PK\x03\x04", 4), true},
        {"tool.py", QByteArray("print(1)\n"), true},
        {"plan.pdf", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"), false},
        {"notes.txt", QByteArray("plain text\n"), false},
        {"photo.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::number(&c - cases) + "/" + QString::fromLatin1(c.name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        EXPECT_EQ(FileOpener::runsCode(path), c.code) << c.name;
    }
}

TEST(FilesFromTheServer, AReplacedOpenerIsAskedUntilTheDesktopsComesBack)
{
    QStringList asked;
    FileOpener::setOpener([&asked](const QString& path) {
        asked << path;
        return true;
    });
    EXPECT_TRUE(FileOpener::open(QStringLiteral("/tmp/a.txt")));
    FileOpener::setOpener({});
    EXPECT_EQ(asked, QStringList{QStringLiteral("/tmp/a.txt")});
}

} // namespace
