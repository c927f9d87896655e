// The new-project dialog, creating and editing, over the real project data
// layer against the fake backend and the HTTP test server (search, events).
#include "AppDataEnvironment.h"
#include "DialogDriver.h"

#include "ComboBoxFrm.h"
#include "DynamicComboxItemValueWidget.h"
#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "LineEditFrm.h"
#include "Project/NewProjectDlg.h"
#include "RecommendListFrm.h"
#include "Session/UserSession.h"
#include "VQLabel.h"

#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <limits>
#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Registers the shared environment with gtest, which owns it. The fake backend and the HTTP test
// server below come from it.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }
TestHttpServer& http() { return AppDataEnvironment::http(); }

// Frees projects through release, not delete.
struct ReleaseProject
{
    void operator()(IProjectInfo* project) const { project->release(); }
};
using ProjectPtr = std::unique_ptr<IProjectInfo, ReleaseProject>;

// The search finds these names (nothing by default).
void searchFinds(const QStringList& names)
{
    // Each name becomes a result with id "S-" plus the name and a member count of 3. The handler
    // answers every HTTP request with this one body, statistics reports included.
    QJsonArray list;
    for (const QString& name : names)
        list.append(QJsonObject{{"fPrjId", "S-" + name}, {"fPrjName", name}, {"fMemberCount", 3}});
    const QByteArray body = QJsonDocument(QJsonObject{{"success", true},
                                                      {"data", QJsonObject{{"projectList", list}}}})
                                .toJson();
    http().setHandler([body](const TestHttpServer::Request&) { return TestHttpServer::Reply::json(body); });
}

// The requests the dialog's name search sent: all but the statistics
// reports, which a creation sends on its own and which may reach the server
// after its test has ended.
int searchesSent()
{
    // Counts every request whose path does not end in "collect/push_static", which are the reports
    // the next comment means.
    int searches = 0;
    for (const auto& request : http().requests())
        if (!request.path().endsWith("collect/push_static"))
            ++searches;
    return searches;
}

// Notices every opening of one file from now on (inotify).
class FileOpenWatch
{
public:
    // Watches only IN_OPEN events. If inotify cannot start or the path cannot be watched, m_fd
    // stays -1 and isWatching is false.
    explicit FileOpenWatch(const QString& path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileOpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    bool isWatching() const { return m_fd >= 0; }
    // Whether the file was opened since the watch began.
    bool wasOpened() const
    {
        // The buffer is aligned for inotify_event records.
        alignas(inotify_event) char events[4096];
        // The descriptor is non-blocking, so with no pending event read returns -1 at once and the
        // answer is false. Reading also consumes the events it returns.
        return ::read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
};

LineEditFrm* row(QWidget* dialog, const QString& label)
{
    // A row is found by a VQLabel whose text equals the label, and the first such row is returned.
    for (LineEditFrm* frame : dialog->findChildren<LineEditFrm*>())
        for (VQLabel* text : frame->findChildren<VQLabel*>())
            if (text->text() == label)
                return frame;
    return nullptr;
}

void clickButton(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text) {
            button->click();
            return;
        }
    // A non-fatal failure, so the caller goes on after a missing button.
    ADD_FAILURE() << "no button " << text.toStdString();
}

class NewProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is static, so each test in the run signs in as a new user, starting at
        // 75001.
        static int next = 75001;
        m_user = QString::number(next++);
        ASSERT_TRUE(UserSession::instance().initialize(m_user));
        backend().clear();
        http().clearRequests();
        searchFinds({});
        // The backend answers a creation with the project it made.
        pb_clt_t_user created;
        pb_prj_t_info* info = created.mutable_f_prj_details()->mutable_f_info();
        info->set_f_prj_id("SRV-" + m_user.toStdString());
        info->set_f_prj_name("南京南站改造");
        backend().setReply(CmdCreateProject, fake::Reply::message(created));
    }

    void TearDown() override
    {
        UserSession::instance().unInitialize();
        for (int command : {CmdCreateProject, CmdUpdateProject})
            backend().setReply(command, fake::Reply());
        // The empty handler removes the search answer set for this test.
        http().setHandler({});
    }

    // Picks the location through its dialog (the first province and city).
    void pickLocation(NewProjectDlg& dialog)
    {
        // The answer is queued before the click, because the click opens the location dialog as a
        // modal and the driver accepts it. That picks the first province and city.
        driver.answerNext(Answers::accept);
        QTest::mouseClick(row(&dialog, "Location")->lineEditor(), Qt::LeftButton);
    }

    // Presses Complete; the banner shown, if any.
    QString complete(NewProjectDlg& dialog)
    {
        // The banners are cleared first, so only a banner from this press is returned.
        driver.banners.clear();
        clickButton(&dialog, "Complete");
        // When no banner comes, the full wait runs out, and value(0) returns an empty string.
        waitUntil([&] { return !driver.banners.isEmpty(); }, 300);
        return driver.banners.value(0);
    }

    // A complete project as stored for the user. It is used by the editing tests, which expect
    // exactly these values back in the rows.
    ProjectPtr storedProject()
    {
        ProjectPtr project(createNewProject(m_user));
        project->setName(QStringLiteral("南京南站改造"));
        project->setPrjType(1);
        project->setProvince(QStringLiteral("江苏"));
        project->setCity(QStringLiteral("南京"));
        project->setAddress(QStringLiteral("中山路"));
        project->setFloorArea(3.5f);
        project->setJianliDanwei(QStringLiteral("甲监理"));
        project->setPrjBegin(PackedDate::fromDate(QDate(2026, 1, 1)));
        project->setPrjEnd(PackedDate::fromDate(QDate(2026, 12, 31)));
        return project;
    }

    QString m_user;
    DialogDriver driver;
};

TEST_F(NewProjectTest, NamesAreCheckedBeforeAnythingIsSent)
{
    // Each case gives the typed name and the banner expected. An empty banner means the project
    // was created and stored as shown.
    const struct {
        const char* what;
        QString typed;
        QString banner; // empty: created
        QString stored;
    } cases[] = {
        {"empty", "", "project name cann't be empty", ""},
        {"one character", "南", "项目名称长度不能小于2位", ""},
        {"two characters", "南站", "", "南站"},
        {"three spaces", "   ", "project name all char is space", ""},
        {"two tabs", "\t\t", "", "\t\t"},
        {"sixteen", "一二三四五六七八九十一二三四五六", "", "一二三四五六七八九十一二三四五六"},
        {"seventeen cut to sixteen", "一二三四五六七八九十一二三四五六七", "", "一二三四五六七八九十一二三四五六"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so the creation count belongs to this case alone.
        backend().clear();
        // true opens the dialog for creating a project; false, used below, opens it for editing
        // one.
        NewProjectDlg dialog(true, nullptr);
        row(&dialog, "Project Name")->lineEditor()->setText(c.typed);
        pickLocation(dialog);
        EXPECT_EQ(complete(dialog), c.banner);
        const auto sent = backend().requests(CmdCreateProject);
        if (c.banner.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(QString::fromStdString(sent.first().message.f_project().f_prj_name()), c.stored);
            EXPECT_NE(dialog.newProject(), nullptr);
        } else {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(dialog.newProject(), nullptr);
            EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
        }
    }
}

TEST_F(NewProjectTest, TheAreaTakesFiveDigitsAndTwoDecimals)
{
    const struct {
        QString typed;
        QString shown;
    } cases[] = {{"12345.67", "12345.67"}, {"123456", "12345"}, {"1.234", "1.23"}, {"a1", "1"}};
    NewProjectDlg dialog(true, nullptr);
    QLineEdit* area = row(&dialog, "Construction Area")->lineEditor();
    for (const auto& c : cases) {
        area->clear();
        // keyClicks goes through the field's input rules, which setText would bypass.
        QTest::keyClicks(area, c.typed);
        EXPECT_EQ(area->text(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(NewProjectTest, CreatingSendsTheProjectAndReportsTheEvent)
{
    NewProjectDlg dialog(true, nullptr);
    row(&dialog, "Project Name")->lineEditor()->setText(QStringLiteral("南京南站改造"));
    pickLocation(dialog);
    row(&dialog, "Supervision Unit")->setText(QStringLiteral("甲监理"));
    EXPECT_EQ(complete(dialog), QString());
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(backend().requests(CmdCreateProject).size(), 1);
    const pb_req_t_req sent = backend().requests(CmdCreateProject).first().message;
    EXPECT_EQ(sent.f_project().f_jianli_danwei(), "甲监理");
    EXPECT_FALSE(sent.f_project().f_province().empty());
    // With no type chosen, the type is sent as 0.
    EXPECT_EQ(sent.f_project().f_prj_type(), 0) << "no type chosen";

    // The statistics report is sent on its own after the creation, so the test waits for it before
    // checking its query.
    ASSERT_TRUE(waitUntil([] {
        for (const auto& request : http().requests())
            if (request.path().endsWith("collect/push_static"))
                return true;
        return false;
    }));
    for (const auto& request : http().requests())
        if (request.path().endsWith("collect/push_static")) {
            const QString query = QString::fromUtf8(request.query());
            EXPECT_TRUE(query.contains("CreateProjectClick_PC")) << query.toStdString();
            EXPECT_TRUE(query.contains("HomePage")) << query.toStdString();
        }
}

TEST_F(NewProjectTest, AnAcceptanceWithoutTheProjectIsReportedAsAFailure)
{
    // An empty reply accepts the request but carries no project. The dialog reports a failure,
    // stays open and keeps the typed name.
    backend().setReply(CmdCreateProject, fake::Reply());
    NewProjectDlg dialog(true, nullptr);
    row(&dialog, "Project Name")->lineEditor()->setText(QStringLiteral("南京南站改造"));
    pickLocation(dialog);
    EXPECT_EQ(complete(dialog), QStringLiteral("failed to save project."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    EXPECT_EQ(dialog.newProject(), nullptr);
    EXPECT_EQ(row(&dialog, "Project Name")->lineEditor()->text(), QStringLiteral("南京南站改造"));
    EXPECT_EQ(backend().requests(CmdCreateProject).size(), 1);
}

TEST_F(NewProjectTest, AnUnansweredCreationThatCannotBeCheckedSaysSo)
{
    // Silence leaves the creation unanswered. After the time-out the dialog asks for the user data
    // once, and the queued refusal answers that look.
    backend().setReply(CmdCreateProject, fake::Reply::of(fake::Reply::Kind::Silence));
    backend().queueReply(CmdUserData, fake::Reply::code(1)); // the look after the time-out
    NewProjectDlg dialog(true, nullptr);
    row(&dialog, "Project Name")->lineEditor()->setText(QStringLiteral("南京南站改造"));
    pickLocation(dialog);
    EXPECT_EQ(complete(dialog), QStringLiteral("no answer yet whether the project was saved, please try again later."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    EXPECT_EQ(row(&dialog, "Project Name")->lineEditor()->text(), QStringLiteral("南京南站改造"));
    EXPECT_EQ(backend().requests(CmdUserData).size(), 1);
}

TEST_F(NewProjectTest, AMarkedUpSameNameAsksFirstAndDecliningCreatesNothing)
{
    // The search returns the same name wrapped in a font tag. The markup is ignored when names are
    // compared, so the dialog asks before creating.
    searchFinds({QStringLiteral("<font color=\"#ff0000\">南京南站</font>改造"), QStringLiteral("别的项目")});
    NewProjectDlg dialog(true, nullptr);
    row(&dialog, "Project Name")->lineEditor()->setText(QStringLiteral("南京南站改造"));
    pickLocation(dialog);
    // Declining the question gives no banner, no request and no project, and the dialog stays
    // open.
    driver.answerNext(Answers::reject);
    EXPECT_EQ(complete(dialog), QString());
    EXPECT_EQ(driver.modals.last(), QStringLiteral("OMessageBox"));
    EXPECT_TRUE(backend().requests(CmdCreateProject).isEmpty());
    EXPECT_EQ(dialog.newProject(), nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Confirming creates it.
    driver.answerNext(Answers::accept);
    // Pressing Complete again and confirming creates the project and accepts the dialog.
    EXPECT_EQ(complete(dialog), QString());
    EXPECT_EQ(backend().requests(CmdCreateProject).size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(NewProjectTest, ASameNameAsksWhateverMarkupTheSearchPutsAroundIt)
{
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"滨江花园二期", "<font color=\"#ff0000\">滨江</font>花园<b>二期</b>"},
        {"A&B广场", "<font color=\"#ff0000\">A&amp;B</font>广场"},
        {"一号楼  改造", "<span>一号楼</span>  改造"},
    };
    for (const auto& c : cases) {
        searchFinds({QString::fromUtf8(c.found)});
        NewProjectDlg dialog(true, nullptr);
        row(&dialog, "Project Name")->lineEditor()->setText(QString::fromUtf8(c.typed));
        pickLocation(dialog);
        driver.modals.clear();
        driver.answerNext(Answers::reject);
        EXPECT_EQ(complete(dialog), QString()) << c.typed;
        EXPECT_EQ(driver.modals, QStringList{"OMessageBox"}) << c.typed;
        EXPECT_TRUE(backend().requests(CmdCreateProject).isEmpty()) << c.typed;
    }
}

// The search's markup is read for its words only: a style sheet or a picture
// it names is never loaded, so a name cannot make the program read a local
// file (a device without end, a pipe nobody writes to).
TEST_F(NewProjectTest, TheSameNameCheckLoadsNothingTheSearchResultNames)
{
    // The probe file in a temporary folder is named by the search results, so any opening of it
    // during the check can be seen.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString probe = folder.filePath(QStringLiteral("probe.css"));
    QFile file(probe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("p {}");
    file.close();
    const QString names[] = {
        QStringLiteral("<style>@import url(%1);</style>滨江花园二期"),
        QStringLiteral("<span style=\"background-image:url(%1)\">滨江花园二期</span>"),
    };
    for (const QString& name : names) {
        const QString found = name.arg(probe);
        SCOPED_TRACE(found.toStdString());
        searchFinds({found});
        NewProjectDlg dialog(true, nullptr);
        row(&dialog, "Project Name")->lineEditor()->setText(QStringLiteral("滨江花园二期"));
        pickLocation(dialog);
        driver.answerNext(Answers::reject);
        driver.modals.clear();
        // The watch begins after the location has been picked, so only openings during the
        // same-name check count.
        FileOpenWatch watch(probe);
        ASSERT_TRUE(watch.isWatching());
        EXPECT_EQ(complete(dialog), QString());
        EXPECT_FALSE(watch.wasOpened());
        EXPECT_EQ(driver.modals, QStringList{"OMessageBox"}) << "the name is found all the same";
        EXPECT_TRUE(backend().requests(CmdCreateProject).isEmpty());
    }
}

TEST_F(NewProjectTest, ReturnOnASuggestionOpensItsInformationAndNothingElse)
{
    // The search suggests one longer name for whatever is typed.
    searchFinds({QStringLiteral("南京南站改造工程")});
    NewProjectDlg dialog(true, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* name = row(&dialog, "Project Name")->lineEditor();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("nanjin"));
    auto* list = dialog.findChild<RecommendListFrm*>();
    ASSERT_TRUE(list && list->isVisible());
    // Down moves to the suggestion. optionalShown records the optional section as it is before
    // Return.
    QTest::keyClick(name, Qt::Key_Down);
    const bool optionalShown = row(&dialog, "Construction Area")->isVisible();

    // Waits until the driver has recorded only this dialog, so that later modals can be told
    // apart.
    ASSERT_TRUE(waitUntil([&] { return driver.modals == QStringList{"NewProjectDlg"}; }));
    driver.answerNext(Answers::reject); // the project's information
    driver.answerNext(Answers::reject); // anything else the key might open
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(driver.modals, (QStringList{"NewProjectDlg", "ProjectViewDlg"}));
    // Only the project's information opened, so one of the two queued answers is still left.
    EXPECT_EQ(driver.pendingAnswers(), 1);
    EXPECT_TRUE(driver.banners.isEmpty()) << driver.banners.join('|').toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // Return changed neither the dialog nor its optional section, and created nothing.
    EXPECT_EQ(row(&dialog, "Construction Area")->isVisible(), optionalShown);
    EXPECT_TRUE(backend().requests(CmdCreateProject).isEmpty());
}

TEST_F(NewProjectTest, AnAreaThatCannotBeTrueLeavesItsFieldEmpty)
{
    // A NaN, an infinite and a negative stored area each leave the area row empty.
    for (const float area : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
        ProjectPtr project = storedProject();
        project->setFloorArea(area);
        NewProjectDlg dialog(false, nullptr);
        dialog.setProject(project.get());
        EXPECT_EQ(row(&dialog, "Construction Area")->text(), QString()) << area;
    }
}

TEST_F(NewProjectTest, AProjectIsCreatedByKeyboardAlone)
{
    NewProjectDlg dialog(true, nullptr);
    dialog.show();
    // Activation is asked for, so that the keys reach the dialog.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto press = [&](Qt::Key key) { QTest::keyClick(focused(), key); };
    const auto editorOf = [&](const char* label) { return row(&dialog, label)->lineEditor(); };
    QPushButton* complete = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Complete"))
            complete = button;
    ASSERT_NE(complete, nullptr);
    ASSERT_EQ(focused(), editorOf("Project Name")) << "it opens on the name";

    QTest::keyClicks(focused(), QStringLiteral("nanzhan"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), dialog.findChild<ComboBoxFrm*>()->combobox());
    // Down on the type box picks the first type, so the type sent is not 0.
    press(Qt::Key_Down); // the first type
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), editorOf("Location"));
    driver.answerNext(Answers::accept); // the first province and city
    // Space on the location row opens its picker, which the queued answer accepts.
    press(Qt::Key_Space);
    ASSERT_FALSE(editorOf("Location")->text().trimmed().isEmpty());
    // The picker took the active window. Making the dialog active again returns focus to the
    // location row.
    QApplication::setActiveWindow(&dialog); // as the desktop gives it back the keyboard
    ASSERT_EQ(focused(), editorOf("Location"));

    // The optional rows are passed over while their section is closed.
    press(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("VQButton_switchBtn"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), complete);
    // Backtab returns to the switch, and Space opens the section.
    press(Qt::Key_Backtab);
    press(Qt::Key_Space);
    ASSERT_TRUE(row(&dialog, "Construction Area")->isVisible());
    for (const char* label : {"Construction Area", "Project Duration", "Building Unit", "Construction Unit",
                              "Supervision Unit", "Subcontractor Unit"}) {
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), editorOf(label)) << label;
        if (QByteArray(label) == "Construction Area")
            QTest::keyClicks(focused(), QStringLiteral("3.5"));
    }
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), complete);
    // Tab from Complete wraps to the name. Backtab goes back to Complete, and Space presses it.
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), editorOf("Project Name")) << "round again";
    press(Qt::Key_Backtab);
    press(Qt::Key_Space);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << driver.banners.join('|').toStdString();
    ASSERT_EQ(backend().requests(CmdCreateProject).size(), 1);
    const pb_req_t_project sent = backend().requests(CmdCreateProject).first().message.f_project();
    EXPECT_EQ(sent.f_prj_name(), "nanzhan");
    EXPECT_NE(sent.f_prj_type(), 0) << "the type was chosen by keyboard";
    EXPECT_FALSE(sent.f_province().empty());
    EXPECT_FLOAT_EQ(sent.f_float_floor_area(), 3.5f);
}

TEST_F(NewProjectTest, EditingStoresOnlyChangesAndRestoresARefusedOne)
{
    ProjectPtr project = storedProject();
    {
        NewProjectDlg dialog(false, nullptr);
        dialog.setProject(project.get());
        // The location row joins province, city and address with spaces. The area is shown with
        // two decimals.
        EXPECT_EQ(row(&dialog, "Location")->text(), QStringLiteral("江苏 南京 中山路"));
        EXPECT_EQ(row(&dialog, "Construction Area")->text(), QStringLiteral("3.50"));
        EXPECT_EQ(row(&dialog, "Project Duration")->text(), QStringLiteral("2026-01-01 to 2026-12-31"));
        // Completing with nothing changed accepts the dialog and sends no update.
        EXPECT_EQ(complete(dialog), QString());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.basicInfoChanged());
        EXPECT_TRUE(backend().requests(CmdUpdateProject).isEmpty()) << "nothing changed, nothing sent";
    }
    {
        NewProjectDlg dialog(false, nullptr);
        dialog.setProject(project.get());
        // Changing only the supervision unit sends one update and stores it in the project. It
        // does not count as a basic-info change, and the unchanged name is not searched.
        row(&dialog, "Supervision Unit")->setText(QStringLiteral("乙监理"));
        EXPECT_EQ(complete(dialog), QString());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.basicInfoChanged());
        EXPECT_EQ(backend().requests(CmdUpdateProject).size(), 1);
        EXPECT_EQ(project->jianliDanwei(), QStringLiteral("乙监理"));
        EXPECT_EQ(searchesSent(), 0) << "the unchanged name is not searched";
    }
    // From here on, updates are refused with code 5.
    backend().setReply(CmdUpdateProject, fake::Reply::code(5));
    {
        NewProjectDlg dialog(false, nullptr);
        dialog.setProject(project.get());
        row(&dialog, "Project Name")->setText(QStringLiteral("南京南站二期"));
        // A renamed project that is refused keeps the dialog open and counts as a basic-info
        // change. The project gets its old name back, while the earlier supervision change stays.
        EXPECT_EQ(complete(dialog), QStringLiteral("failed to update project."));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.basicInfoChanged());
        EXPECT_EQ(project->name(), QStringLiteral("南京南站改造")) << "restored";
        EXPECT_EQ(project->jianliDanwei(), QStringLiteral("乙监理"));
    }
}

TEST_F(NewProjectTest, ClosingAsksOnlyWhenSomethingWasTyped)
{
    {
        NewProjectDlg dialog(true, nullptr);
        // The close is queued so that it runs inside exec's loop. With nothing typed, the dialog
        // closes without asking.
        QMetaObject::invokeMethod(&dialog, "onCloseDlg", Qt::QueuedConnection);
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(driver.modals.count(QStringLiteral("OMessageBox")), 0) << "no question";
    }
    driver.modals.clear();
    {
        NewProjectDlg dialog(true, nullptr);
        row(&dialog, "Project Name")->lineEditor()->setText(QStringLiteral("南京"));
        // Once a name has been typed, closing asks once, and accepting the question closes the
        // dialog as Rejected.
        driver.answerNext(Answers::accept);
        QMetaObject::invokeMethod(&dialog, "onCloseDlg", Qt::QueuedConnection);
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(driver.modals.count(QStringLiteral("OMessageBox")), 1);
    }
}

} // namespace
