#pragma once

#include "KXPlatformGlobal.h"

#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Waits, without blocking the event loop, until a process (not necessarily a
// child of ours) has ended, or a time has passed.
class KXPLATFORM_EXPORT ProcessEndWatch : public QObject
{
    Q_OBJECT
public:
    explicit ProcessEndWatch(QObject* parent = nullptr);
    ~ProcessEndWatch() override;

    // Reports finished() once, always from the event loop: true when the
    // process has ended (or never existed), false when it still runs after
    // timeoutMs. A new watch replaces the running one without reporting it.
    void watch(qint64 pid, int timeoutMs);

signals:
    void finished(bool ended);

private:
    void report(bool ended);
    void stop();
    bool processIsGone() const;

    qint64 m_pid = 0;
    bool m_active = false;
    quint64 m_generation = 0; // a report queued for an earlier watch is dropped
    int m_processFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_deadline;
    QTimer m_poll; // where the kernel cannot hand out a process descriptor
};
