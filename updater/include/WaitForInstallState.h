#pragma once

#include "InstallerProcess.h"
#include "PackageCheck.h"
#include "ProcessEndWatch.h"
#include "UIState.h"

#include <memory>

class QTimer;

// The install page: the button checks the package once more (the copy that
// runs is the checked one), asks a running main program to close once the
// user agrees, runs the installer silently and, when it succeeds, starts the
// main program again and ends the updater.
class WaitForInstallState : public UIState
{
    Q_OBJECT
public:
    WaitForInstallState(const QString& installerPath, const PackageSeal& seal);
    ~WaitForInstallState() override;

    bool isBusy() const override;
    void doAction() override;
    void enter(DVNUpdateClass* form) override;

    QString installerPath() const { return m_installerPath; }

public slots:
    void onInstalling();
    void onFinished(int exitCode);

private:
    void onMainProgramClosed(bool ended);
    void runInstaller();
    void installFailed();
    void stopAnimation();

    bool m_busy = false;
    QString m_installerPath;
    PackageSeal m_seal;
    InstallerProcess m_process;
    QTimer* m_animation = nullptr; // made on demand
    int m_counter = 0;
    ProcessEndWatch m_mainProgramEnd;
    std::unique_ptr<PrivatePackageCopy> m_copy; // what runs
};
