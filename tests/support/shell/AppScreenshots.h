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
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

// Saves the window, once the layouts and repaints already posted have run,
// over the light backdrop as <build>/screenshots/app_<name>.png.
inline void saveAppScreenshot(QWidget* window, const QString& name)
{
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    const QImage desktop = onBackdrop(window);
    const QString path = screenshotFolder() + QStringLiteral("/app_") + name + QStringLiteral(".png");
    ASSERT_TRUE(desktop.save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));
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
