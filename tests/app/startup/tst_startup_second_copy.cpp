// A second copy of the program ends at once with 0 and writes no log.
#include "StartupScenario.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TEST(Startup, ASecondCopyEndsAtOnceWithoutALog)
{
    StartupScenario scenario;
    // The first copy, as far as a second one can tell: its socket listens.
    const QByteArray path = QFile::encodeName(scenario.runtimeFolder() + "/kexon_ostrel");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    EXPECT_EQ(scenario.run(), 0);
    EXPECT_TRUE(scenario.logFiles().isEmpty()) << scenario.logFiles().join(' ').toStdString();
    EXPECT_EQ(scenario.http().requestCount(), 0) << "not even the update check ran";
    ::close(listener);
}
