// Entry point of the GoogleTest programs: one Qt application object for the
// whole run (a widget application for tests built with KX_TEST_GUI).
#include <gtest/gtest.h>

#include <QTextCodec>
#ifdef KX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    return RUN_ALL_TESTS();
}
