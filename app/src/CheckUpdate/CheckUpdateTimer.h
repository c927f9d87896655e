#pragma once

#include <QTimer>

#include <memory>

class UpdatePolicy;

// Looks for a newer version every interval (a minute) while the program runs.
// The first finding goes to the update policy of the options and stops the
// timer for good. Started by the main window once per process.
class CheckUpdateTimer : public QTimer
{
public:
    explicit CheckUpdateTimer(int intervalMs = 60000);
    ~CheckUpdateTimer() override;

    // Makes the policy match the option "autoUpdate" (2: automatic, else the
    // tip); a policy of the right kind stays, with its download.
    void refreshPolicy();
    // One check: fetch the remote configuration, compare the versions.
    void checkNeedUpdate();
    // Replaces the policy.
    void createPolicy(bool automatic);

    UpdatePolicy* policy() const { return m_policy.get(); }

private:
    std::unique_ptr<UpdatePolicy> m_policy;
};
