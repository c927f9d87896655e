#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

TEST(VoiceExit, LeavingWhileAVoiceLoadsOrSoundsIsClean)
{
    for (const char* mode : {"download", "sound"}) {
        SCOPED_TRACE(mode);
        QProcess helper;
        helper.start(QStringLiteral(KX_VOICE_EXIT_HELPER), {QString::fromLatin1(mode)});
        ASSERT_TRUE(helper.waitForFinished(60000));
        const QByteArray errors = helper.readAllStandardError();
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(helper.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
        EXPECT_FALSE(errors.contains("runtime error")) << errors.toStdString();
    }
}
