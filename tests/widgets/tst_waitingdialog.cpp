#include "KXWaitingDialog.h"
#include "VQLabel.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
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
// whether it was hidden before the reply (replied, when given) had been sent.
// afterShow, when given, runs from the event queue once the dialog is shown,
// after every event that was queued before.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QWidget* widget, const std::atomic<bool>* replied = nullptr,
                       std::function<void()> afterShow = {})
        : m_replied(replied)
        , m_afterShow(std::move(afterShow))
    {
        widget->installEventFilter(this);
        clock.start();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            shownAfterMs = clock.elapsed();
            if (m_afterShow)
                QMetaObject::invokeMethod(this, m_afterShow, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide && shows > 0 && m_replied && !m_replied->load()) {
            hiddenBeforeReply = true;
        }
        return false;
    }

    QElapsedTimer clock;
    std::atomic<int> shows{0};
    qint64 shownAfterMs = -1;
    bool hiddenBeforeReply = false;

private:
    const std::atomic<bool>* m_replied;
    std::function<void()> m_afterShow;
};

// The transport's worker thread: sends the reply once ready() holds, noting
// it in sent just before. A condition that never comes still ends the test,
// whose checks then fail.
class ReplyWhen
{
public:
    ReplyWhen(KXWaitingDialog& dialog, std::function<bool()> ready, std::atomic<bool>& sent)
        : m_thread([&dialog, ready = std::move(ready), &sent] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!ready() && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sent = true;
            dialog.abort();
        })
    {
    }
    ~ReplyWhen() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

TEST(KXWaitingDialog, QuickReplyNeverShowsTheDialog)
{
    // The reply is meant to come 100 ms into the wait, far inside the 700 ms
    // after which the dialog would show. A loaded machine may still hold the
    // worker back past that: such a try shows nothing either way and is made
    // again.
    bool inTime = false;
    for (int attempt = 0; attempt < 5 && !inTime; ++attempt) {
        KXWaitingDialog dialog;
        ShowWatch watch(&dialog);
        std::atomic<bool> replied{false};
        bool repliedOnReturn = false;
        QElapsedTimer clock;
        dialog.preWait();
        clock.start();
        qint64 repliedAfterMs = -1;
        {
            ReplyWhen reply(dialog, [&] {
                if (clock.elapsed() < 100)
                    return false;
                repliedAfterMs = clock.elapsed();
                return true;
            }, replied);
            dialog.wait();
            repliedOnReturn = replied;
        }
        // What the worker queued runs, as in the event loop after the request.
        EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
        EXPECT_TRUE(repliedOnReturn) << "the wait ended before the reply";
        EXPECT_FALSE(dialog.isVisible());
        inTime = repliedAfterMs < 700;
        if (inTime)
            EXPECT_EQ(watch.shows.load(), 0) << "replied after " << repliedAfterMs << " ms";
    }
    EXPECT_TRUE(inTime) << "the worker never replied within the quiet time";
}

TEST(KXWaitingDialog, SlowReplyShowsTheDialogUntilItComes)
{
    KXWaitingDialog dialog;
    dialog.preWait();
    std::atomic<bool> replied{false};
    bool repliedOnReturn = false;
    ShowWatch watch(&dialog, &replied);
    {
        ReplyWhen reply(dialog, [&] { return watch.shows > 0; }, replied);
        dialog.wait();
        repliedOnReturn = replied;
    }
    // What the worker queued runs, as in the event loop after the request.
    EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_TRUE(repliedOnReturn) << "the wait ended before the reply";
    EXPECT_EQ(watch.shows.load(), 1);
    EXPECT_GE(watch.shownAfterMs, 700);
    EXPECT_FALSE(watch.hiddenBeforeReply);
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
    // What the worker queued runs, as in the event loop after the request.
    EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_FALSE(rescued);
    EXPECT_EQ(watch.shows.load(), 0);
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

    // Second request, slow: the stale notice is delivered once its dialog
    // runs, before the look that comes after the dialog is shown; the reply
    // comes after that look.
    std::atomic<bool> replied{false};
    std::atomic<bool> looked{false};
    bool shownMeanwhile = false;
    ShowWatch watch(&dialog, &replied, [&] {
        shownMeanwhile = dialog.isVisible();
        looked = true;
    });
    dialog.preWait();
    {
        ReplyWhen reply(dialog, [&] { return looked.load(); }, replied);
        dialog.wait();
    }
    // What the worker queued runs, as in the event loop after the request.
    EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_EQ(watch.shows.load(), 1);
    EXPECT_TRUE(shownMeanwhile);
    EXPECT_FALSE(watch.hiddenBeforeReply);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(KXWaitingDialog, UserCannotCloseItBeforeTheReply)
{
    KXWaitingDialog dialog;
    std::atomic<bool> replied{false};
    std::atomic<bool> tried{false};
    bool stillShown = false;
    ShowWatch watch(&dialog, &replied, [&] {
        dialog.reject(); // what Escape does
        stillShown = dialog.isVisible();
        tried = true;
    });
    bool repliedOnReturn = false;
    dialog.preWait();
    {
        ReplyWhen reply(dialog, [&] { return tried.load(); }, replied);
        dialog.wait();
        repliedOnReturn = replied;
    }
    // What the worker queued runs, as in the event loop after the request.
    EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(repliedOnReturn) << "the wait ended before the reply";
    EXPECT_FALSE(watch.hiddenBeforeReply);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(KXWaitingDialog, WaitOffTheDialogThreadBlocksWithoutShowing)
{
    KXWaitingDialog dialog;
    ShowWatch watch(&dialog);
    dialog.preWait();
    std::atomic<bool> replied{false};
    std::atomic<bool> waiting{false};
    bool repliedOnReturn = false;
    QElapsedTimer clock;
    std::thread caller([&] {
        clock.start();
        waiting = true;
        dialog.wait();
        repliedOnReturn = replied;
    });
    {
        // Past the 700 ms after which a wait on the dialog's thread would show it.
        ReplyWhen reply(dialog, [&] { return waiting && clock.elapsed() >= 900; }, replied);
    }
    caller.join();
    // What the worker queued runs, as in the event loop after the request.
    EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_TRUE(repliedOnReturn) << "the wait ended before the reply";
    EXPECT_EQ(watch.shows.load(), 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(KXWaitingDialog, ApplicationQuitWhileWaitingDoesNotSpin)
{
    // Quitting ends every event loop of the thread at once, and any loop
    // started afterwards returns at once: the waiting dialog must not keep
    // restarting its run until the reply comes.
    KXWaitingDialog dialog;
    std::atomic<bool> quit{false};
    QElapsedTimer sinceQuit;
    // The application quits while the dialog runs.
    ShowWatch watch(&dialog, nullptr, [&] {
        if (quit)
            return;
        sinceQuit.start();
        quit = true;
        QCoreApplication::quit();
    });
    std::atomic<bool> replied{false};
    qint64 tookMs = -1;
    qint64 cpuMs = -1;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.preWait();
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuBefore = threadCpuMs();
        {
            // Slow enough for the caller to wait again after the quit.
            ReplyWhen reply(dialog, [&] { return quit && sinceQuit.elapsed() >= 1600; }, replied);
            // As the transport does: wait again while the reply is not in.
            do
                dialog.wait();
            while (!replied);
        }
        tookMs = clock.elapsed();
        cpuMs = threadCpuMs() - cpuBefore;
    });
    QCoreApplication::exec();
    EXPECT_TRUE(quit) << "the dialog never ran";
    // A loop restarted on the visible dialog shows it only once: the thread's
    // own processor time tells it from a wait that sleeps.
    EXPECT_LT(cpuMs, tookMs / 2) << "busy while waiting for the reply after the quit";
    // Each run of the dialog comes after a quiet wait of its own (700 ms):
    // one that restarted its run until the reply came would show it over and
    // over.
    EXPECT_GE(watch.shows.load(), 1);
    EXPECT_LE(watch.shows.load(), tookMs / 700 + 1) << "busy while waiting for the reply after the quit";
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

    auto* movie = dialog.findChild<QMovie*>();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isValid()) << "the animation is compiled in";
    // A label beside the text shows its frames.
    QLabel* animation = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        animation = label == text ? animation : label;
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32),
              movie->currentImage().convertToFormat(QImage::Format_RGB32));
}

// The dialog lives as long as the process: its animation runs only while it
// shows.
TEST(KXWaitingDialog, TheAnimationRunsOnlyWhileShown)
{
    KXWaitingDialog dialog;
    auto* movie = dialog.findChild<QMovie*>();
    ASSERT_NE(movie, nullptr);
    const struct
    {
        const char* what;
        std::function<void()> step;
        QMovie::MovieState state;
    } steps[] = {
        {"made, hidden", [] {}, QMovie::NotRunning},
        {"shown", [&] { dialog.show(); }, QMovie::Running},
        {"hidden again", [&] { dialog.hide(); }, QMovie::NotRunning},
        {"shown again", [&] { dialog.show(); }, QMovie::Running},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(movie->state(), s.state) << s.what;
    }
    dialog.hide();
}
