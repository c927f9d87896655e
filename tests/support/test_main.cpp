// Entry point of the GoogleTest programs: one Qt application object for the
// whole run (a widget application for tests built with KX_TEST_GUI), in a
// mount namespace of the program's own with KX_TEST_OWN_DISKS (OwnDisks.h).
#include "ChildSanitizerLogs.h"

#include <gtest/gtest.h>

#include <QTextCodec>
#ifdef KX_TEST_OWN_DISKS
#include "OwnDisks.h"

#include <cstdio>
#endif
#ifdef KX_TEST_SCREEN_PICTURES
#include "ScreenPictures.h"
#endif
#ifdef KX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
#ifdef KX_TEST_OWN_DISKS
    // While the program still has one thread.
    if (!OwnDisks::enterOwnMountNamespace())
        std::fprintf(stderr, "own disks: this machine refuses a mount namespace; their tests skip\n");
#endif
    ChildSanitizerLogs::install();
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KX_TEST_SCREEN_PICTURES
    useScreenPictures();
#endif
    TestApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    return ChildSanitizerLogs::finish(RUN_ALL_TESTS());
}
