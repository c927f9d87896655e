#pragma once

#include "DVNUpdate.h"
#include "PackageSigner.h"
#include "SocketFolder.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"
#include "UpdaterWindow.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The updater in-process, as it runs from its private copy: a temporary
// program folder with the updater's folder "DVNUpdate" inside (its "config"
// holds the two configuration files and the package), the HTTP test server as
// the content host, a private runtime folder for the single-instance sockets,
// and a stand-in main program on demand.
class UpdaterTest : public ::testing::Test
{
protected:
    enum class Answer { None, Accept, Decline };

    static const QByteArray kPackagePath; // on the content host

    void SetUp() override;
    void TearDown() override;

    // <program folder>/DVNUpdate/<relative>
    QString updaterFile(const QString& relative) const;
    QString packageFile() const { return updaterFile(QStringLiteral("config/KexonSetup.run")); }
    QString packageUrl() const { return server.url(QString::fromLatin1(kPackagePath)); }
    // The server configuration "kexon"; a null digest leaves "dl_sha256" out.
    // The digest comes with the publisher's signature for version.
    void writeServerConfig(int version, const QString& url, const QString& sha256,
                           const QString& tips = QStringLiteral("新版本说明"));
    // The same with the signature given; a null one leaves "dl_signature" out.
    void writeServerConfig(int version, const QString& url, const QString& sha256, const QString& tips,
                           const QString& signature);
    static QString sha256Of(const QByteArray& bytes);
    // The "dl_signature" of a digest (hexadecimal) for version by signer.
    static QString signatureOf(const PackageSigner& signer, int version, const QString& sha256);

    // A stand-in installer: records its arguments, whether the main program
    // still runs and whether the marker exists, one block per run, then exits
    // with exitCode (after the file "go" appears, when waitForGo).
    QByteArray installerScript(int exitCode, bool waitForGo = false) const;
    // The runs recorded so far, each a list of lines.
    QList<QStringList> installerRuns() const;
    // The package served, the digest announced, version 11.
    QByteArray announcePackage(int exitCode, bool waitForGo = false);

    // The stand-in main program, listening under the main program's name.
    QProcess* startMainProgram(const QStringList& options = {});
    int closeRequestsSeen();

    std::unique_ptr<UpdaterWindow> open(int mode);
    DVNUpdateClass& form() { return window->page()->form(); }
    QString stateName() const;
    void click();

    TempProgramFolder program;
    // The publisher, whose public key the updater's "config" holds.
    PackageSigner publisher = PackageSigner::generate();
    SocketFolder runtime;
    TestHttpServer server;
    std::unique_ptr<UpdaterWindow> window;

    // What the window showed: banner texts, and how often the main program's
    // close was asked about (answered as set).
    QStringList prompts;
    int confirmations = 0;
    Answer answer = Answer::None;
    int quitCalls = 0;

private:
    void watchWindows();

    QTimer m_watcher;
    std::unique_ptr<QProcess> m_mainProgram;
    QByteArray m_mainProgramOutput; // both streams, as read so far
};
