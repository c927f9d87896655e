#include "KXWaitingDialog.h"
#include "VQLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/resource.h>


namespace {

// Processor time the calling thread has used so far: a spinning wait uses it
// up however busy the machine is, a sleeping one does not.
qint64 threadCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Records when the dialog was shown, counted from the watch's creation, and
// whether the reply (replied, when given) had been sent by then.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QWidget* widget, const std::atomic<bool>* replied = nullptr)
        : m_replied(replied)
    {
        widget->installEventFilter(this);
        clock.start();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            shownAfterMs = clock.elapsed();
            repliedWhenShown = m_replied && m_replied->load();
        }
        return false;
    }

    QElapsedTimer clock;
    int shows = 0;
    qint64 shownAfterMs = -1;
    bool repliedWhenShown = false;

private:
    const std::atomic<bool>* m_replied;
};

// The transport's worker thread: answers after a delay (and notes it in
// sent, when given, just before).
class ReplyAfter
{
public:
    ReplyAfter(KXWaitingDialog& dialog, int ms, std::atomic<bool>* sent = nullptr)
        : m_thread([&dialog, ms, sent] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (sent)
                *sent = true;
            dialog.abort();
        })
    {
    }
    ~ReplyAfter() { m_thread.join(); }

private:
    std::thread m_thread;
};

// Drains what the worker queued, as the event loop after the request would.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

TEST(KXWaitingDialog, QuickReplyNeverShowsTheDialog)
{
    KXWaitingDialog dialog;
    ShowWatch watch(&dialog);
    QElapsedTimer clock;
    clock.start();
    dialog.preWait();
    {
        // Far before the 700 ms after which the dialog would show, so that a
        // loaded machine cannot push the reply past it.
        ReplyAfter reply(dialog, 100);
        dialog.wait();
    }
    const qint64 took = clock.elapsed();
    settle();
    EXPECT_GE(took, 95);
    EXPECT_EQ(watch.shows, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(KXWaitingDialog, SlowReplyShowsTheDialogUntilItComes)
{
    KXWaitingDialog dialog;
    dialog.preWait();
    std::atomic<bool> replied{false};
    ShowWatch watch(&dialog, &replied);
    {
        ReplyAfter reply(dialog, 1500, &replied);
        dialog.wait();
    }
    EXPECT_GE(watch.clock.elapsed(), 1500);
    EXPECT_EQ(watch.shows, 1);
    EXPECT_GE(watch.shownAfterMs, 700);
    EXPECT_FALSE(watch.repliedWhenShown) << "shown before the reply came";
    EXPECT_FALSE(dialog.isVisible());
}

TEST(KXWaitingDialog, ReplyBeforeTheWaitReturnsAtOnce)
{
    KXWaitingDialog dialog;
    ShowWatch watch(&dialog);
    dialog.preWait();
    dialog.abort();
    // Nothing answers later: a wait that missed the reply would run until this.
    bool rescued = false;
    QTimer::singleShot(5000, &dialog, [&] {
        rescued = true;
        dialog.abort();
    });
    dialog.wait();
    settle();
    EXPECT_FALSE(rescued);
    EXPECT_EQ(watch.shows, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(KXWaitingDialog, StaleNoticeOfAnEarlierRequestDoesNotEndTheNextWait)
{
    KXWaitingDialog dialog;
    // First request: answered from the worker before the caller waits; its
    // notice stays queued because no event is processed in between.
    dialog.preWait();
    std::thread([&dialog] { dialog.abort(); }).join();
    dialog.wait();

    // Second request, slow: the stale notice is delivered once its dialog runs.
    ShowWatch watch(&dialog);
    bool shownMeanwhile = false;
    QTimer::singleShot(1000, &dialog, [&] { shownMeanwhile = dialog.isVisible(); });
    dialog.preWait();
    {
        ReplyAfter reply(dialog, 1300);
        dialog.wait();
    }
    EXPECT_GE(watch.clock.elapsed(), 1300);
    EXPECT_EQ(watch.shows, 1);
    EXPECT_TRUE(shownMeanwhile);
}

TEST(KXWaitingDialog, UserCannotCloseItBeforeTheReply)
{
    KXWaitingDialog dialog;
    bool stillShown = false;
    QTimer::singleShot(1000, &dialog, [&] {
        dialog.reject(); // what Escape does
        stillShown = dialog.isVisible();
    });
    QElapsedTimer clock;
    clock.start();
    dialog.preWait();
    {
        ReplyAfter reply(dialog, 1400);
        dialog.wait();
    }
    EXPECT_TRUE(stillShown);
    EXPECT_GE(clock.elapsed(), 1400);
}

TEST(KXWaitingDialog, WaitOffTheDialogThreadBlocksWithoutShowing)
{
    KXWaitingDialog dialog;
    ShowWatch watch(&dialog);
    dialog.preWait();
    qint64 waited = 0;
    std::thread caller([&] {
        QElapsedTimer clock;
        clock.start();
        dialog.wait();
        waited = clock.elapsed();
    });
    {
        ReplyAfter reply(dialog, 900);
    }
    caller.join();
    settle();
    EXPECT_GE(waited, 880);
    EXPECT_EQ(watch.shows, 0);
}

TEST(KXWaitingDialog, ApplicationQuitWhileWaitingDoesNotSpin)
{
    // Quitting ends every event loop of the thread at once, and any loop
    // started afterwards returns at once: the waiting dialog must not keep
    // restarting its run until the reply comes.
    KXWaitingDialog dialog;
    ShowWatch watch(&dialog);
    std::atomic<bool> replied{false};
    qint64 tookMs = -1;
    qint64 cpuMs = -1;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.preWait();
        QTimer::singleShot(900, &dialog, [] { QCoreApplication::quit(); });
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuBefore = threadCpuMs();
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1600));
            replied = true;
            dialog.abort();
        });
        // As the transport does: wait again while the reply is not in.
        do
            dialog.wait();
        while (!replied);
        worker.join();
        tookMs = clock.elapsed();
        cpuMs = threadCpuMs() - cpuBefore;
    });
    QCoreApplication::exec();
    EXPECT_GE(tookMs, 1600);
    // A loop restarted on the visible dialog shows it only once: the thread's
    // own processor time tells it from a wait that sleeps.
    EXPECT_LT(cpuMs, tookMs / 2) << "busy while waiting for the reply after the quit";
    // Each run of the dialog comes after a quiet wait of its own (700 ms):
    // one that restarted its run until the reply came would show it over and
    // over.
    EXPECT_GE(watch.shows, 1);
    EXPECT_LE(watch.shows, tookMs / 700 + 1) << "busy while waiting for the reply after the quit";
}

TEST(KXWaitingDialog, ShowsTheLoadingTextBesideTheAnimation)
{
    KXWaitingDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("KXWaitingDialog"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    auto* text = dialog.findChild<VQLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("努力加载中"));

    QMovie* movie = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->movie())
            movie = label->movie();
    }
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isValid()) << "the animation is compiled in";
    EXPECT_EQ(movie->state(), QMovie::Running);
}
