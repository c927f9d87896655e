#include "UpdaterFixture.h"

#include "ConfirmExitKexon.h"
#include "ProgramFolder.h"
#include "RunningInstance.h"
#include "SingleInstanceNames.h"
#include "UpdatePackage.h"
#include "UpdaterFolders.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "VQStaticDialog.h"
#include "WaitUntil.h"
#include "WarningMsgBox.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

// The route on the test server; packageUrl joins it to the server's address, and announcePackage
// serves the script there.
const QByteArray UpdaterTest::kPackagePath = QByteArrayLiteral("/dl/KexonSetup.run");

void UpdaterTest::SetUp()
{
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(server.isListening());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The updater runs from its private copy, one folder below the program.
    ASSERT_TRUE(program.writeFile(QStringLiteral("DVNUpdate/config/config"),
                                  R"({"version":"10","tips":"本地说明","user_version":"1.3.365"})"));
    ASSERT_TRUE(publisher.isValid());
    ASSERT_TRUE(program.writeFile(QStringLiteral("DVNUpdate/config/update_key.pem"), publisher.publicKeyPem()));
    // The updater's folder is the copy itself, so mainProgram must resolve one level up, to the
    // program folder's "Vequa", as the assertion below checks.
    ProgramFolder::setPath(program.filePath(QStringLiteral("DVNUpdate")));
    // The main program that a successful installation starts again.
    ASSERT_TRUE(program.writeFile(QStringLiteral("Vequa"), "#!/bin/sh\necho started > \"$(dirname \"$0\")/restarted\"\n"));
    // Owner read and execute only; the script writes "restarted" beside itself, so a test can see
    // the restart happened.
    QFile::setPermissions(program.filePath(QStringLiteral("Vequa")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(UpdaterFolders::mainProgram(), program.filePath(QStringLiteral("Vequa")));

    m_watcher.setInterval(10);
    QObject::connect(&m_watcher, &QTimer::timeout, [this] { watchWindows(); });
    m_watcher.start();
}

void UpdaterTest::TearDown()
{
    m_watcher.stop();
    // The window goes first, and the events pumped after it let its deferred deletions run before
    // the main program is asked to close.
    window.reset();
    QApplication::processEvents(); // released states go
    // Asked to close like the main program, so that it ends through main()
    // (and its leak check runs in a sanitized build); killed only when it
    // refuses.
    if (m_mainProgram && m_mainProgram->state() != QProcess::NotRunning) {
        RunningInstance(SingleInstanceNames::mainProgram()).requestClose();
        if (!m_mainProgram->waitForFinished(3000)) {
            m_mainProgram->kill();
            m_mainProgram->waitForFinished(3000);
        }
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

// Banners are read and ended at once (they would hold the test for 2 s); the
// question before closing the main program is answered as the test says.
void UpdaterTest::watchWindows()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped, so a banner already sent to hide is not read again.
        if (!top->isVisible())
            continue;
        if (auto* banner = qobject_cast<WarningMsgBox*>(top)) {
            // The "kx_seen" property marks a window already handled, because it stays visible for
            // several 10 ms ticks until the queued hide or click runs.
            if (banner->property("kx_seen").toBool())
                continue;
            banner->setProperty("kx_seen", true);
            prompts << banner->findChild<VQLabel*>(QStringLiteral("WarningMsgBox_m_textLabel"))->text();
            QTimer::singleShot(0, banner, &WarningMsgBox::hideWdt);
            continue;
        }
        auto* question = top->findChild<ConfirmExitKexon*>();
        // With Answer::None the question is left open and not counted, so the test can answer it
        // itself.
        if (!question || answer == Answer::None || question->property("kx_seen").toBool())
            continue;
        question->setProperty("kx_seen", true);
        ++confirmations;
        VQButton* button = answer == Answer::Accept ? question->form().okBtn : question->form().cancelBtn;
        // The click is queued to the next event-loop turn rather than made inside the scan of
        // top-level widgets.
        QTimer::singleShot(0, button, &QPushButton::click);
    }
}

QString UpdaterTest::updaterFile(const QString& relative) const
{
    return program.filePath(QStringLiteral("DVNUpdate/") + relative);
}

void UpdaterTest::writeServerConfig(int version, const QString& url, const QString& sha256, const QString& tips)
{
    // A null digest also means no signature, so both "dl_sha256" and "dl_signature" are left out;
    // otherwise the publisher signs the digest for this version.
    writeServerConfig(version, url, sha256, tips,
                      sha256.isNull() ? QString() : signatureOf(publisher, version, sha256));
}

void UpdaterTest::writeServerConfig(int version, const QString& url, const QString& sha256, const QString& tips,
                                    const QString& signature)
{
    // The version is written as a string, e.g. 11 becomes "11", matching the local config's "10".
    QJsonObject kexon{{"version", QString::number(version)}, {"tips", tips}, {"dl_url", url}};
    if (!sha256.isNull())
        kexon.insert(QStringLiteral("dl_sha256"), sha256);
    if (!signature.isNull())
        kexon.insert(QStringLiteral("dl_signature"), signature);
    ASSERT_TRUE(program.writeFile(QStringLiteral("DVNUpdate/config/kexon"), QJsonDocument(kexon).toJson()));
}

QString UpdaterTest::signatureOf(const PackageSigner& signer, int version, const QString& sha256)
{
    // The hexadecimal digest is decoded to raw bytes before the signed message is built, and the
    // signature is sent as base64.
    return QString::fromLatin1(
        signer.sign(UpdatePackage::signedMessage(version, QByteArray::fromHex(sha256.toLatin1()))).toBase64());
}

QString UpdaterTest::sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray UpdaterTest::installerScript(int exitCode, bool waitForGo) const
{
    const QByteArray folder = QFile::encodeName(program.path());
    // Without a main program the pid is 0, and /proc/0/stat does not exist. The sed output is then
    // empty and the run records "main:gone"; otherwise sed takes the state letter after the
    // parenthesised name, and Z or X also counts as gone.
    const QByteArray mainPid = QByteArray::number(m_mainProgram ? m_mainProgram->processId() : 0);
    QByteArray script = "#!/bin/sh\n"
                        "{\n"
                        "  echo run\n"
                        "  for a in \"$@\"; do echo \"arg:$a\"; done\n"
                        "  state=$(sed -n 's/^[0-9]* ([^)]*) \\(.\\).*/\\1/p' /proc/"
                        + mainPid
                        + "/stat 2>/dev/null)\n"
                          "  case \"$state\" in ''|Z|X) echo main:gone;; *) echo main:running;; esac\n"
                          "  if [ -e '"
                        + folder
                        + "/update' ]; then echo marker:yes; else echo marker:no; fi\n"
                          "} >> '"
                        + folder + "/installer-runs'\n";
    if (waitForGo) {
        // Polls for "go" at most 400 times, 0.05 s apart, so the installer gives up after about 20
        // s.
        script += "i=0\nwhile [ ! -e '" + folder + "/go' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n";
    }
    script += "exit " + QByteArray::number(exitCode) + "\n";
    return script;
}

QList<QStringList> UpdaterTest::installerRuns() const
{
    QFile file(program.filePath(QStringLiteral("installer-runs")));
    // No file means no run has happened yet, and the result is an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> runs;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Each "run" line opens a new block; lines before the first "run" are dropped.
        if (line == "run")
            runs.append(QStringList());
        else if (!line.isEmpty() && !runs.isEmpty())
            runs.last().append(QString::fromUtf8(line));
    }
    return runs;
}

QByteArray UpdaterTest::announcePackage(int exitCode, bool waitForGo)
{
    const QByteArray package = installerScript(exitCode, waitForGo);
    TestHttpServer::FileRoute route;
    route.content = package;
    server.serveFile(kPackagePath, route);
    // Version 11 is newer than the local "10", so the updater treats the package as an update.
    writeServerConfig(11, packageUrl(), sha256Of(package));
    return package;
}

QProcess* UpdaterTest::startMainProgram(const QStringList& options)
{
    m_mainProgram = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_mainProgram->setProcessEnvironment(environment);
    // The first argument is the name to listen under, followed by the test's options.
    m_mainProgram->start(QStringLiteral(KX_FAKE_MAIN_PROGRAM), QStringList{SingleInstanceNames::mainProgram()} + options);
    EXPECT_TRUE(m_mainProgram->waitForStarted(5000));
    // The output is kept across calls, so closeRequestsSeen later counts from the start, including
    // what arrived before "listening".
    EXPECT_TRUE(waitUntil([this] {
        m_mainProgramOutput += m_mainProgram->readAllStandardOutput();
        return m_mainProgramOutput.contains("listening") || m_mainProgram->state() == QProcess::NotRunning;
    }));
    EXPECT_EQ(m_mainProgram->state(), QProcess::Running);
    return m_mainProgram.get();
}

int UpdaterTest::closeRequestsSeen()
{
    if (!m_mainProgram)
        return 0;
    m_mainProgramOutput += m_mainProgram->readAllStandardError();
    m_mainProgramOutput += m_mainProgram->readAllStandardOutput();
    // Counts both the accepted and the refused close; as the output only grows, each call returns
    // the total so far.
    return m_mainProgramOutput.count("recevice close command") + m_mainProgramOutput.count("close refused");
}

std::unique_ptr<UpdaterWindow> UpdaterTest::open(int mode)
{
    auto opened = std::make_unique<UpdaterWindow>(mode);
    // Quit is replaced by a counter, so the test process itself never quits.
    opened->page()->holder().quit = [this] { ++quitCalls; };
    opened->page()->holder().closeWaitMs = 5000;
    opened->dialog()->show();
    return opened;
}

QString UpdaterTest::stateName() const
{
    // The name of the page's current state class, read through Qt's meta-object.
    return QString::fromLatin1(window->page()->state()->metaObject()->className());
}

void UpdaterTest::click()
{
    form().updateBtn->click();
}

