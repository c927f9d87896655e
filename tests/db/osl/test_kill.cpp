// A process killed in the middle of a batch leaves the database consistent:
// all of the batch or none of it, and the rows from before untouched; one
// killed after its commit keeps the whole batch.
#include "OslTestFolder.h"

#include "DBConnection.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct BatchRun
{
    bool announcedMidway = false;
    bool finishedNormally = false;
};

BatchRun runWriter(const OslTestFolder& folder, int rows, int stopAt)
{
    BatchRun run;
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(OSL_BATCH_WRITER),
                 {folder.folder().path(), QStringLiteral("10001"), QString::number(rows), QString::number(stopAt)});
    if (!writer.waitForStarted(10000))
        return run;
    QByteArray output;
    while (writer.state() == QProcess::Running && !output.contains("midway") && writer.waitForReadyRead(60000))
        output += writer.readAllStandardOutput();
    if (output.contains("midway")) {
        run.announcedMidway = true;
        writer.kill(); // SIGKILL: no chance to clean up
    }
    writer.waitForFinished(60000);
    output += writer.readAllStandardOutput();
    run.finishedNormally = writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0
        && output.contains("done");
    return run;
}

} // namespace

TEST(KillTest, KilledBatchLeavesAllOrNothing)
{
    OslTestFolder folder;
    ASSERT_TRUE(folder.isReady()) << "the build has no SQLite driver or template";
    {
        ostrel::DBConnection connection;
        ASSERT_EQ(connection.Open("10001"), 0);
        ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin, f_name) values('1', 'before'), ('2', 'before')"), 0);
    }
    const QString path = folder.databasePath("10001");

    const BatchRun killed = runWriter(folder, 12000, 9000);
    ASSERT_TRUE(killed.announcedMidway);
    EXPECT_FALSE(killed.finishedNormally);
    EXPECT_EQ(sqliteValue(path, "pragma integrity_check"), "ok");
    EXPECT_EQ(sqliteRows(path, "select f_uin, f_name from tb_users order by f_uin"), (QStringList{"1|before", "2|before"}));

    // The same batch run to its end is there as a whole.
    const BatchRun completed = runWriter(folder, 12000, -1);
    EXPECT_TRUE(completed.finishedNormally);
    EXPECT_EQ(sqliteValue(path, "pragma integrity_check"), "ok");
    EXPECT_EQ(sqliteValue(path, "select count(*) from tb_users"), "12002");
}

TEST(KillTest, KilledAfterTheCommitKeepsTheBatch)
{
    OslTestFolder folder;
    ASSERT_TRUE(folder.isReady()) << "the build has no SQLite driver or template";
    const BatchRun killed = runWriter(folder, 3000, 3000);
    ASSERT_TRUE(killed.announcedMidway);
    EXPECT_FALSE(killed.finishedNormally);
    const QString path = folder.databasePath("10001");
    EXPECT_EQ(sqliteValue(path, "pragma integrity_check"), "ok");
    EXPECT_EQ(sqliteValue(path, "select count(*) from tb_users"), "3000");
}
