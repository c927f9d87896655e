#include "LocalZone.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

const char kChildVariable[] = "KX_MACHINE_ZONE_CHILD";
// A machine zone with summer time; its changes of 2024 are checked below.
const char kZoneFile[] = "/usr/share/zoneinfo/Europe/Berlin";

// Runs each test with TZ as given and puts the caller's back afterwards.
class LocalZoneTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }

    static void useZone(const char* zone)
    {
        if (zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    }

    // Every few days from 1970 to the last 32-bit second, the edges of the
    // C library's range, and every quarter hour around Berlin's changes to
    // and from summer time in 2024.
    static std::vector<quint32> instants()
    {
        std::vector<quint32> seconds{0, 1, 2145916799, 2145916800, 2147483647, 2147483648u, 4294967295u};
        for (quint64 s = 0; s <= 0xFFFFFFFFull; s += 3 * 86400 + 3599)
            seconds.push_back(quint32(s));
        for (quint32 change : {1711846800u, 1729990800u}) {
            for (quint32 s = change - 7200; s < change + 7200; s += 900)
                seconds.push_back(s);
        }
        return seconds;
    }

    static QString localText(quint32 seconds)
    {
        return QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    static QStringList localTexts()
    {
        QStringList texts;
        for (quint32 seconds : instants())
            texts << localText(seconds);
        return texts;
    }

    static qint64 secondsOfLocal(int year, int month, int day, int hour)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, 0)).toSecsSinceEpoch();
    }

private:
    bool m_hadZone = qEnvironmentVariableIsSet("TZ");
    QByteArray m_zone = qgetenv("TZ");
};

TEST_F(LocalZoneTest, NamesTheDefaultZoneOnlyWhenTzIsUnset)
{
    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {{nullptr, ":/etc/localtime"}, {"", ""}, {"Asia/Shanghai", "Asia/Shanghai"}, {":UTC", ":UTC"}};
    for (const auto& c : cases) {
        useZone(c.before);
        loadLocalZoneOnce();
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ")) << (c.before ? c.before : "(unset)");
        EXPECT_EQ(qgetenv("TZ"), QByteArray(c.after)) << (c.before ? c.before : "(unset)");
    }
}

// On a machine whose zone has summer time (a private mount shows Berlin's
// zone file as /etc/localtime, TZ unset), local times both ways and the
// zone's name are the same before and after the zone is named.
TEST_F(LocalZoneTest, KeepsTheLocalTimesOfTheMachinesZone)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        if (!QFile::exists(QString::fromLatin1(kZoneFile)))
            GTEST_SKIP() << "no zone file " << kZoneFile;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("TZ"));
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("sh"),
                    {QStringLiteral(KX_SUPPORT_DIR "/with_machine_zone.sh"), QString::fromLatin1(kZoneFile),
                     QCoreApplication::applicationFilePath(),
                     QStringLiteral("--gtest_filter=LocalZoneTest.KeepsTheLocalTimesOfTheMachinesZone")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (child.exitCode() == 77)
            GTEST_SKIP() << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }

    ASSERT_FALSE(qEnvironmentVariableIsSet("TZ"));
    const QStringList unset = localTexts();
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    const qint64 summerNoon = secondsOfLocal(2024, 7, 1, 12);
    const qint64 winterNoon = secondsOfLocal(2024, 1, 15, 12);
    // Berlin's, not the C library's fallback of UTC.
    ASSERT_EQ(summerNoon, 1719828000);
    ASSERT_EQ(winterNoon, 1705316400);

    loadLocalZoneOnce();
    ASSERT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    EXPECT_EQ(localTexts(), unset);
    EXPECT_EQ(localText(1711846799), QStringLiteral("2024-03-31 01:59:59"));
    EXPECT_EQ(localText(1711846800), QStringLiteral("2024-03-31 03:00:00"));
    EXPECT_EQ(localText(1729990799), QStringLiteral("2024-10-27 02:59:59"));
    EXPECT_EQ(localText(1729990800), QStringLiteral("2024-10-27 02:00:00"));
    EXPECT_EQ(secondsOfLocal(2024, 7, 1, 12), summerNoon);
    EXPECT_EQ(secondsOfLocal(2024, 1, 15, 12), winterNoon);
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zoneId);
}

TEST_F(LocalZoneTest, ClockGivesTheFieldsQtGivesInEveryZone)
{
    for (const char* zone : {"Asia/Shanghai", "UTC", "Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe"}) {
        useZone(zone);
        const LocalClock clock;
        for (quint32 seconds : instants()) {
            const LocalClock::Fields f = clock.at(seconds);
            const QDateTime local(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
            ASSERT_EQ(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), localText(seconds))
                << zone << " at " << seconds;
        }
    }
}

} // namespace
