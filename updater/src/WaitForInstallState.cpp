/*
 * The install page: a click makes a verified private copy of the downloaded package, asks a
 * running main program to close, then runs the copy silently and restarts the main program once it
 * exits with 0. m_busy is set for the whole path, so the window stays open, and every failure
 * clears it and enables the button again. Two asynchronous ends drive the rest: ProcessEndWatch
 * reports the main program's end to onMainProgramClosed, and InstallerProcess reports the
 * installer's exit to onFinished. A copy that fails its check removes the package and returns to
 * WaitForUpdateState.
 */
#include "WaitForInstallState.h"

#include "ConfirmExitKexon.h"
#include "DVNUpdateClass.h"
#include "FileTransfer.h"
#include "RunningInstance.h"
#include "SingleInstanceNames.h"
#include "UpdaterFolders.h"
#include "UpdaterTexts.h"
#include "VQButton.h"
#include "WaitForUpdateState.h"
#include "WarningMsgBox.h"
#include "details/UpdaterLog.h"

#include <QFile>
#include <QTimer>

namespace {

// One animation step per second; onInstalling cycles through four steps.
constexpr int kAnimationMs = 1000;

// The marker tells the main program that a close is the updater's. Its close
// handler does not run when it is closed over its single-instance socket, so
// the updater removes the marker again itself.
bool createMarker()
{
    // ReadWrite with Truncate creates the file if absent and empties it if present; only its
    // existence matters.
    QFile marker(UpdaterFolders::markerFile());
    if (!marker.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    marker.close();
    return true;
}

} // namespace

WaitForInstallState::WaitForInstallState(const QString& installerPath, const PackageSeal& seal)
    : m_installerPath(installerPath)
    , m_seal(seal)
{
    connect(&m_process, &InstallerProcess::finished, this, &WaitForInstallState::onFinished);
    connect(&m_mainProgramEnd, &ProcessEndWatch::finished, this, &WaitForInstallState::onMainProgramClosed);
}

WaitForInstallState::~WaitForInstallState() = default;

bool WaitForInstallState::isBusy() const
{
    return m_busy;
}

void WaitForInstallState::enter(DVNUpdateClass* form)
{
    form->updateBtn->setText(UpdaterTexts::installNow());
    form->updateBtn->setEnabled(true);
}

void WaitForInstallState::doAction()
{
    m_form->updateBtn->setEnabled(false);
    // From here to the installer's end the window stays: a close while the
    // user is asked would otherwise end the updater under a running install.
    m_busy = true;

    // The bytes that will run, checked before anything is closed.
    m_copy = PrivatePackageCopy::make(m_installerPath, m_seal, UpdaterFolders::packageCopyTemplate());
    // make returns null for a refused seal as well as for a failed copy, and either way the
    // package is discarded.
    if (!m_copy) {
        qCDebug(lcUpdater) << "the package is no longer the one announced, removed:" << m_installerPath;
        PackageCheck::discard(m_installerPath);
        m_busy = false;
        WarningMsgBox::prompt(UpdaterTexts::downloadFailed() + QString::number(TransferFailed), window(),
                              UpdaterTexts::promptMs);
        // switchTo hands the page to a new state, so nothing may follow it here.
        switchTo(new WaitForUpdateState);
        return;
    }

    const RunningInstance mainProgram(SingleInstanceNames::mainProgram());
    if (!mainProgram.isRunning()) {
        runInstaller();
        return;
    }
    // Only an answer of 1 goes on; any other answer drops the copy and leaves the page ready for
    // another click.
    if (ConfirmExitKexon::ask(window()) != 1) {
        m_copy.reset();
        m_busy = false;
        m_form->updateBtn->setEnabled(true);
        return;
    }
    if (!createMarker())
        qCDebug(lcUpdater) << "cannot create the marker" << UpdaterFolders::markerFile();
    const qint64 pid = mainProgram.requestClose();
    // With a process id the end is awaited for at most closeWaitMs; without one the outcome is
    // decided now, from whether the program still runs.
    if (pid > 0)
        m_mainProgramEnd.watch(pid, m_holder->closeWaitMs);
    else
        onMainProgramClosed(!mainProgram.isRunning());
}

void WaitForInstallState::onMainProgramClosed(bool ended)
{
    // The marker goes on both outcomes, since the main program does not remove it itself.
    QFile::remove(UpdaterFolders::markerFile());
    if (!ended) {
        qCDebug(lcUpdater) << "the main program did not end in time; nothing installed";
        installFailed();
        return;
    }
    runInstaller();
}

void WaitForInstallState::runInstaller()
{
    // The counter restarts so that each run begins without dots; the timer is made once and reused
    // after a failed try.
    m_counter = 0;
    if (!m_animation) {
        m_animation = new QTimer(this);
        m_animation->setInterval(kAnimationMs);
        connect(m_animation, &QTimer::timeout, this, &WaitForInstallState::onInstalling);
    }
    m_animation->start();
    qCInfo(lcUpdater) << "running the installer" << m_installerPath;
    // The private copy runs, not m_installerPath: the log names the downloaded package, but the
    // bytes that run are the ones hashed in make.
    m_process.start(m_copy->program(), {QStringLiteral("/VERYSILENT")});
}

void WaitForInstallState::onInstalling()
{
    // Counters 0 to 3 give 0 to 3 dots, and counter 5 gives 1 dot again.
    const int dots = m_counter % 4;
    ++m_counter;
    m_form->updateBtn->setText(UpdaterTexts::installing() + QString(dots, QLatin1Char('.')));
}

void WaitForInstallState::onFinished(int exitCode)
{
    // The copy is dropped once the installer has ended, whatever its exit code.
    m_copy.reset();
    if (exitCode != 0) {
        qCDebug(lcUpdater) << "the installer ended with" << exitCode;
        installFailed();
        return;
    }
    stopAnimation();
    // After success the timer is deleted; a failure only stops it, so a retry can reuse it.
    delete m_animation;
    m_animation = nullptr;
    m_busy = false;
    m_form->updateBtn->setText(UpdaterTexts::installDone());
    // The updater quits only if the main program could be started; otherwise it stays, showing the
    // done text.
    if (startDetachedProgram(UpdaterFolders::mainProgram()))
        m_holder->quit();
}

// The failed text stays on an enabled button, and a click runs doAction again with a fresh copy.
void WaitForInstallState::installFailed()
{
    stopAnimation();
    m_copy.reset();
    m_busy = false;
    m_form->updateBtn->setText(UpdaterTexts::installFailed());
    m_form->updateBtn->setEnabled(true);
}

void WaitForInstallState::stopAnimation()
{
    if (m_animation)
        m_animation->stop();
}
