// Pictures of the updater's pages as a person sees them, for a look by eye:
// written to <build>/screenshots/. Runs under Xvfb when the machine has it.
#include "AppLoaders.h"
#include "ConfirmExitKexon.h"
#include "DVNUpdate.h"
#include "TempProgramFolder.h"
#include "UpdaterWindow.h"
#include "VQButton.h"
#include "VQStaticDialog.h"
#include "ControlLook.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The window over a light backdrop, so its rounded panel and shadow show.
bool save(QWidget* window, const QString& name)
{
    const QImage desktop = onBackdrop(window);
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    std::printf("screenshot: %s\n", qPrintable(path));
    return desktop.save(path);
}

class UpdaterScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        loadStyleSheet(QString());
        ASSERT_TRUE(folder.writeFile(QStringLiteral("config/config"),
                                     R"({"version":"365","tips":"","user_version":"1.3.365"})"));
        ASSERT_TRUE(folder.writeFile(
            QStringLiteral("config/kexon"),
            QStringLiteral(R"({"version":"366","dl_url":"http://127.0.0.1:9/dl/KexonSetup.run",)"
                           R"("tips":"1. 任务周历支持按负责人筛选\n2. 项目动态加载更快\n3. 修复云文件上传中断后无法续传的问题"})")
                .toUtf8()));
    }

    TempProgramFolder folder;
};

TEST_F(UpdaterScreenshots, UpdatePage)
{
    UpdaterWindow window(1);
    window.dialog()->show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_TRUE(save(window.dialog(), QStringLiteral("updater_update_page")));
}

TEST_F(UpdaterScreenshots, CheckPage)
{
    UpdaterWindow window(0);
    window.dialog()->show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_TRUE(save(window.dialog(), QStringLiteral("updater_check_page")));
}

TEST_F(UpdaterScreenshots, CloseQuestion)
{
    UpdaterWindow window(1);
    window.dialog()->show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    bool saved = false;
    QTimer::singleShot(300, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* question = qobject_cast<VQStaticDialog*>(top) ? top->findChild<ConfirmExitKexon*>() : nullptr;
            if (question && question->window() == top && top->isVisible()) {
                saved = save(top, QStringLiteral("updater_close_question"));
                question->form().cancelBtn->click();
            }
        }
    });
    EXPECT_EQ(ConfirmExitKexon::ask(window.dialog()), 0);
    EXPECT_TRUE(saved);
}

// The question answered by keyboard: it opens with the focus on "确定", the
// button it draws as its default, so Enter installs; the focus shows on each
// button; both stand on one line.
TEST_F(UpdaterScreenshots, CloseQuestionByKeyboard)
{
    UpdaterWindow window(1);
    window.dialog()->show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    QStringList faults{QStringLiteral("never shown")};
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<VQStaticDialog*>(QApplication::activeModalWidget());
        auto* question = dialog ? dialog->findChild<ConfirmExitKexon*>() : nullptr;
        if (!question || !dialog->isVisible())
            return;
        watch.stop();
        faults.clear();
        VQButton* ok = question->form().okBtn;
        VQButton* cancel = question->form().cancelBtn;
        QWidget* first = dialog->focusWidget();
        if (first != ok)
            faults << QStringLiteral("opens with the focus on %1").arg(
                dialog->focusWidget() ? dialog->focusWidget()->objectName() : QStringLiteral("nothing"));
        if (ok->geometry().top() != cancel->geometry().top())
            faults << QStringLiteral("buttons at y %1 and %2").arg(ok->y()).arg(cancel->y());
        for (VQButton* button : {cancel, ok}) {
            // Just inside the frame, on the left edge's middle.
            const FocusColours colours = focusColours(button, QPoint(1, button->height() / 2));
            if (ControlLook::near(colours.with, colours.without, 60))
                faults << QStringLiteral("%1 shows no focus (%2 either way)").arg(button->text(), colours.with.name());
        }
        // Enter where the question put the keyboard.
        QWidget* target = first ? first : dialog;
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
    });
    watch.start(20);
    EXPECT_EQ(ConfirmExitKexon::ask(window.dialog()), 1);
    EXPECT_EQ(faults, QStringList());
}

} // namespace
