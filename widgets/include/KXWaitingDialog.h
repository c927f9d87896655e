#pragma once

#include "KXUIUtilityGlobal.h"
#include "WaitableObject.h"

#include <QDialog>
#include <QMutex>
#include <QWaitCondition>

class QLabel;
class QMovie;

// The process-wide wait object of synchronous backend requests, shown as a
// small modal dialog with a looping animation. A reply within 700 ms never
// shows it; a slower one shows it until the reply is there, while the
// user-interface thread keeps painting inside the dialog's event loop.
//
// preWait() and wait() run on the dialog's thread (wait() elsewhere only
// blocks); abort() may come from any thread. One request at a time. Like any
// wait object, wait() may return before the reply (when the dialog's run is
// ended from elsewhere); the caller then waits again.
class KXUI_EXPORT KXWaitingDialog : public QDialog, public WaitableObject
{
    Q_OBJECT
public:
    explicit KXWaitingDialog(QWidget* parent = nullptr);
    ~KXWaitingDialog() override;

    void preWait() override;
    void wait() override;
    void abort() override;

signals:
    void preWait_n();
    void wait_n();
    void abort_n();

public slots:
    // The user cannot close the dialog while its request waits for the reply.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The animation runs only while the dialog shows.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void preWait_s();
    void wait_s();
    void abort_s();

private:
    void setupUI();
    bool answered() const;

    QLabel* m_animation = nullptr;
    QMovie* m_spinner = nullptr;

    // The reply gate. Each preWait() opens a new request; abort() marks the
    // current one answered. A notice of an earlier request that arrives late
    // finds the current one still open and leaves its dialog alone.
    mutable QMutex m_gateLock;
    QWaitCondition m_replied;
    quint64 m_request = 0;
    quint64 m_answered = 0;
};
