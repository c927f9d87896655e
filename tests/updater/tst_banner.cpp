// The banner that tells the user the installed version is already the newest,
// as the updater shows it on a real X server with the shipped style sheet:
// its text on one line where the window has room, whole, and its icon at the
// size of its picture. Runs on Xvfb, also scaled by two; skips elsewhere.
#include "AppLoaders.h"
#include "DVNUpdate.h"
#include "DVNUpdateClass.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "TempProgramFolder.h"
#include "UpdaterWindow.h"
#include "VQButton.h"
#include "VQStaticDialog.h"
#include "WaitUntil.h"
#include "WarningMsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct BannerLook
{
    bool shown = false;
    QString text;
    QStringList faults;
};

// What is wrong with the banner as the user sees it.
QStringList bannerFaults(WarningMsgBox* banner)
{
    QStringList faults;
    auto* text = banner->findChild<QLabel*>(QStringLiteral("WarningMsgBox_m_textLabel"));
    auto* icon = banner->findChild<QLabel*>(QStringLiteral("WarningMsgBox_m_pictureLabel"));
    if (!text || !icon)
        return {QStringLiteral("no text or no icon")};

    const int needed = text->fontMetrics().horizontalAdvance(text->text());
    const QRect room = text->contentsRect();
    if (needed > room.width())
        faults << QStringLiteral("the text needs %1 px on one line, has %2").arg(needed).arg(room.width());
    if (room.height() < text->fontMetrics().height())
        faults << QStringLiteral("the text's line needs %1 px of height, has %2")
                      .arg(text->fontMetrics().height())
                      .arg(room.height());
    for (QLabel* part : {text, icon}) {
        if (!banner->rect().contains(part->geometry()))
            faults << QStringLiteral("%1 leaves the banner").arg(part->objectName());
    }

    // The icon as large as its picture (the plain file; the one drawn twice
    // as large stands in for it on a screen scaled by two).
    const QSize picture = QImage(QStringLiteral(":/icon/resources/images/prompt.png")).size();
    if (picture.isEmpty())
        faults << QStringLiteral("no icon picture");
    else if (icon->contentsRect().size() != picture)
        faults << QStringLiteral("the icon is %1 x %2, its picture %3 x %4")
                      .arg(icon->contentsRect().width())
                      .arg(icon->contentsRect().height())
                      .arg(picture.width())
                      .arg(picture.height());
    return faults;
}

TEST(UpdaterBanner, TheNewestVersionIsToldOnOneLineWithItsIconWhole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TempProgramFolder folder;
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
    loadProgramLanguage();
    loadStyleSheet(QString());
    ASSERT_TRUE(folder.writeFile(QStringLiteral("config/config"),
                                 R"({"version":"365","tips":"","user_version":"1.3.365"})"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("config/kexon"),
                                 R"({"version":"365","dl_url":"http://127.0.0.1:9/dl/KexonSetup.run"})"));

    UpdaterWindow window(0);
    window.dialog()->show();
    ASSERT_TRUE(waitUntil([&] { return window.dialog()->isVisible(); }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));

    BannerLook look;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* banner = qobject_cast<WarningMsgBox*>(top);
            if (!banner || !banner->isVisible() || look.shown)
                continue;
            look.shown = true;
            look.text = banner->findChild<QLabel*>(QStringLiteral("WarningMsgBox_m_textLabel"))->text();
            look.faults = bannerFaults(banner);
            banner->grab().save(screenshotFolder() + QStringLiteral("/updater_newest_banner%1.png")
                                                      .arg(qApp->devicePixelRatio() > 1 ? "@2x" : ""));
            QTimer::singleShot(0, banner, &WarningMsgBox::hideWdt);
        }
    });
    watch.start(20);
    window.page()->form().updateBtn->click(); // the banner's time ends it
    watch.stop();

    ASSERT_TRUE(look.shown);
    EXPECT_EQ(look.text, QStringLiteral("当前版本已经是最新版本。"));
    EXPECT_EQ(look.faults, QStringList());
}

} // namespace
