// The crash reporter's form against the fake object store: a report sent, one
// whose upload fails, one declined before and during its upload, and names
// that do not stand for a report of the dump folder.
#include "Crash/BugReportDialog.h"
#include "Crash/CrashReport.h"

#include "FakeObjectStore.h"
#include "TempProgramFolder.h"
#include "VQStaticDialog.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace {

// Sets up what every test of this file shares. It makes one program folder and one fake object
// store for the whole run, writes the store's client settings into the folder, and writes a
// "config/kexon" whose "cdn" is the store's bucket address followed by a slash. Setup stops at the
// first failed assertion and then leaves s_current unset.
class ReportEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The folder is made first because the store's client settings are written into it two
        // lines below.
        m_folder = std::make_unique<TempProgramFolder>();
        m_store = std::make_unique<fake::FakeObjectStore>();
        ASSERT_TRUE(m_store->isListening());
        ASSERT_TRUE(m_store->writeClientSettings(m_folder->path()));
        const QJsonObject server{{"cdn", m_store->bucketAddress() + "/"}};
        ASSERT_TRUE(m_folder->writeFile("config/kexon", QJsonDocument(server).toJson()));
        // Set only after every assertion above has passed, so the static accessors reach this
        // environment only when it is complete.
        s_current = this;
    }
    // The store is dropped before the folder it wrote its settings into.
    void TearDown() override
    {
        m_store.reset();
        m_folder.reset();
    }

    // Both accessors dereference s_current without a check. They may be called only between a
    // SetUp that got to its end and the TearDown.
    static fake::FakeObjectStore& store() { return *s_current->m_store; }
    static TempProgramFolder& folder() { return *s_current->m_folder; }

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<fake::FakeObjectStore> m_store;
    static inline ReportEnvironment* s_current = nullptr;
};

// The registration runs during static initialisation, before any test starts. googletest takes
// ownership of the environment and runs its SetUp before the first test.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ReportEnvironment());

class BugReportTest : public ::testing::Test
{
protected:
    // Every test starts with an empty failure plan and operation log in the shared store. It
    // writes a fresh dump file, resolves it through crashReportFile, and shows the bug-report host
    // built for it.
    void SetUp() override
    {
        store().clearFailures();
        store().clearOperations();
        // A name of its own for each test: the store keeps what it got.
        static int count = 0;
        // The counter is static, so it keeps counting across every test of this fixture in the
        // process. The first test gets "101101-123456_1000_0.dmp" and the third "101103-…"; the
        // number is padded to two digits with '0'.
        name = QStringLiteral("1011%1-123456_1000_0.dmp").arg(++count, 2, 10, QLatin1Char('0'));
        // The file has to exist before crashReportFile is asked, since that function returns an
        // empty string for a missing name.
        ASSERT_TRUE(ReportEnvironment::folder().writeFile("dump/" + name, report()));
        reportFile = crashReportFile(name);
        ASSERT_FALSE(reportFile.isEmpty());
        host = createBugReport(reportFile);
        host->show();
        // The form is looked up inside the host, which the fixture owns through the unique_ptr.
        form = host->findChild<BugReportDialog*>();
        ASSERT_NE(form, nullptr);
    }

    static fake::FakeObjectStore& store() { return ReportEnvironment::store(); }
    // The line "signal: 11 (SIGSEGV)\nbacktrace:\n" is 32 bytes long, so 400 repetitions make a
    // report of 12,800 bytes.
    static QByteArray report() { return QByteArray("signal: 11 (SIGSEGV)\nbacktrace:\n").repeated(400); }
    QByteArray expectedKey() const
    {
        // The key is built from today's date in yyyyMMdd form and the dump file's name, under
        // "crash_log/pc/".
        return "crash_log/pc/" + QDate::currentDate().toString("yyyyMMdd").toLatin1() + "/" + name.toLatin1();
    }

    // Returns the first push button of the form whose text matches exactly, or nullptr when no
    // button has that text.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : form->findChildren<QPushButton*>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }
    void press(const QString& text)
    {
        QPushButton* target = button(text);
        ASSERT_NE(target, nullptr) << text.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // qWaitFor keeps the event loop running while it polls, so uploads and timers carry on during
    // the wait. The wait ends once the host holds a result other than -1 and is hidden.
    bool waitForEnd(int timeoutMs = 10000) const
    {
        return QTest::qWaitFor([&] { return host->result() != -1 && !host->isVisible(); }, timeoutMs);
    }

    QString name;
    QString reportFile;
    std::unique_ptr<VQStaticDialog> host;
    BugReportDialog* form = nullptr;
};

TEST_F(BugReportTest, ASentReportLandsUnderItsKeyAndLeavesNoFile)
{
    EXPECT_EQ(form->objectKey().toLatin1(), expectedKey());
    // A QDialog starts with result 0, which is also Rejected. Setting -1 first lets waitForEnd
    // tell when the form has set a result of its own.
    host->setResult(-1);
    press(QStringLiteral("发送崩溃报告"));
    // The send button turns disabled at once after the press, while the upload is still running.
    EXPECT_FALSE(button(QStringLiteral("发送崩溃报告"))->isEnabled());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(host->result(), QDialog::Accepted);
    EXPECT_EQ(store().object(expectedKey()), report());
    EXPECT_FALSE(QFileInfo::exists(reportFile));
}

TEST_F(BugReportTest, AFailedUploadEndsTheSameWay)
{
    // The store refuses to start the upload. The form still ends Accepted and still deletes the
    // local report.
    store().refuseInitiate();
    host->setResult(-1);
    press(QStringLiteral("发送崩溃报告"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(host->result(), QDialog::Accepted);
    EXPECT_FALSE(store().hasObject(expectedKey()));
    EXPECT_FALSE(QFileInfo::exists(reportFile));
}

TEST_F(BugReportTest, DecliningSendsNothingAndLeavesNoFile)
{
    host->setResult(-1);
    press(QStringLiteral("暂不上报"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(host->result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(reportFile));
    EXPECT_TRUE(store().operations().isEmpty());
}

TEST_F(BugReportTest, DecliningDuringTheUploadStopsIt)
{
    // Part 1 is held back for 3000 ms. waitForPart then makes sure the upload has reached that
    // part, so the decline below arrives while the upload is in progress.
    store().delayPart(1, 3000);
    host->setResult(-1);
    press(QStringLiteral("发送崩溃报告"));
    ASSERT_TRUE(store().waitForPart(1));
    press(QStringLiteral("暂不上报"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(host->result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(reportFile));
    EXPECT_FALSE(store().hasObject(expectedKey()));
    EXPECT_TRUE(store().waitFor([] { return store().openUploads().isEmpty(); })) << "the upload is aborted";
}

// crashReportFile returns a path only for a plain file that lies directly in "dump". Relative
// escapes, absolute paths, links, folders, missing names, other file names and the empty string
// all give an empty result.
TEST(CrashReportFile, OnlyReportsOfTheDumpFolderAreShown)
{
    TempProgramFolder& folder = ReportEnvironment::folder();
    ASSERT_TRUE(folder.writeFile("dump/111111-1_1000_0.dmp", "report"));
    ASSERT_TRUE(folder.writeFile("outside/222222-2_1000_0.dmp", "not ours"));
    // A folder created under a report's name, to show that a non-file entry is not accepted.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("dump/333333-3_1000_0.dmp")));
    // A link inside "dump" that points at the report outside it; the link itself is not accepted
    // either.
    ASSERT_EQ(::symlink(QFile::encodeName(folder.filePath("outside/222222-2_1000_0.dmp")).constData(),
                        QFile::encodeName(folder.filePath("dump/222222-2_1000_0.dmp")).constData()), 0);

    EXPECT_EQ(crashReportFile("111111-1_1000_0.dmp"), folder.filePath("dump/111111-1_1000_0.dmp"));
    for (const QString& name : {QStringLiteral("../outside/222222-2_1000_0.dmp"),
                                folder.filePath("dump/111111-1_1000_0.dmp"),
                                QStringLiteral("222222-2_1000_0.dmp"), // a link
                                QStringLiteral("333333-3_1000_0.dmp"), // a folder
                                QStringLiteral("444444-4_1000_0.dmp"), // missing
                                QStringLiteral("notes.txt"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(crashReportFile(name).isEmpty());
    }
}

} // namespace
