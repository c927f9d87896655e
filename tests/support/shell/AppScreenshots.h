#pragma once

// What the screenshot tests of the program's windows share: the shipped style
// sheet, the Chinese texts and dates, and where and how a window's picture is
// saved.

#include "AppDataEnvironment.h"
#include "Screenshots.h"
#include "TextFit.h"
#include "WaitUntil.h"

#include "AppLoaders.h"

#include <QFontDatabase>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

// Saves a window's picture over the light backdrop as
// <build>/screenshots/app_<name>.png.
inline void saveAppScreenshot(const QImage& picture, const QString& name)
{
    const QImage desktop = onBackdrop(picture);
    const QString path = screenshotFolder() + QStringLiteral("/app_") + name + QStringLiteral(".png");
    ASSERT_TRUE(desktop.save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));
}

// Saves the window so, once the layouts and repaints already posted have run.
// A window that goes meanwhile (a tool tip may) fails the test, not the
// program.
inline void saveAppScreenshot(QWidget* window, const QString& name)
{
    const QPointer<QWidget> alive(window);
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    ASSERT_TRUE(alive) << "the window of " << name.toStdString() << " went before its picture was taken";
    saveAppScreenshot(window->grab().toImage(), name);
}

// Every text the window shows is Chinese where the program translates it, and
// whole: no English word, no text wider than its widget.
inline void expectReadable(QWidget* window)
{
    EXPECT_EQ(TextFit::englishIn(window), QStringList());
    EXPECT_EQ(TextFit::cutIn(window), QStringList());
}

class AppScreenshotTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const TempProgramFolder& folder = AppDataEnvironment::folder().folder();
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        ASSERT_TRUE(folder.copyFolderFromBuild(QStringLiteral("language")));
        loadProgramLanguage();
        loadStyleSheet(QString());
    }

    // A picture of Chinese texts without a font for them shows boxes.
    static void requireChineseFont()
    {
        ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
            << "no font that writes Chinese is installed";
    }
};
