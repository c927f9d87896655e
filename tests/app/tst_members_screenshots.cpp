// Pictures of the member, card and avatar windows as a person sees them, for a
// look by eye: written to <build>/screenshots/. Runs under Xvfb when the build
// machine has it, with the program's style sheet and Chinese texts.
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"
#include "ControlLook.h"
#include "DialogDriver.h"

#include "AppLoaders.h"
#include "ContactRecords.h"
#include "IProjectInfo.h"
#include "MemberScrollArea.h"
#include "PersonInfo/PersonInfo.h"
#include "SelectAvatar.h"
#include "Project/JobListDlg.h"
#include "Project/KXContactListDlg.h"
#include "LocationDlg.h"
#include "Project/ManagerPrjMemberDlg.h"
#include "Project/ProjectDurationDlg.h"
#include "Session/UserSession.h"
#include "VQLabel.h"
#include "VQStaticDialog.h"

#include "pb_hxr.pb.h"
#include "Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QPainter>

#include <cstdio>

namespace {

// Registers the shared environment with GoogleTest, which takes ownership of it; the pointer is
// kept only so the call runs during static initialisation, before any test.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// Each test that sets a reply here puts back an empty fake::Reply for that command at its end, so
// the next test doesn't get the previous answer.
fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

// The window over a light backdrop, so the rounded panel and its shadow show.
class MembersScreenshots : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        // Wrapped in ASSERT_NO_FATAL_FAILURE so a fatal failure inside the helper also stops
        // SetUp, and GoogleTest then skips the test body instead of taking pictures without the
        // font.
        ASSERT_NO_FATAL_FAILURE(requireChineseFont());
        // Signs in as uin 91001, the same one the cards use; TearDown signs out again so each test
        // starts without a session.
        ASSERT_TRUE(UserSession::instance().initialize(QStringLiteral("91001")));
    }

    void TearDown() override { UserSession::instance().unInitialize(); }

    // Builds the business card for 91001 from a protobuf message; placed decides whether province
    // and city are set, so one card shows a location and the other shows none.
    static std::unique_ptr<IBusinessCard, IBaseReleaser> card(bool placed)
    {
        pb_user_t_info info;
        info.set_f_uin(91001);
        info.set_f_name("张建国");
        info.set_f_phone("13812345678");
        info.set_f_company("中建三局");
        info.set_f_company_type("job_construction");
        info.set_f_job_type("项目经理");
        if (placed) {
            info.set_f_province("湖北");
            info.set_f_city("武汉");
        }
        // The card goes into the unique_ptr before fromPb, so IBaseReleaser still runs if the test
        // ends early.
        std::unique_ptr<IBusinessCard, IBaseReleaser> result(createBusinessCard());
        result->fromPb(info);
        return result;
    }

    // The card's form as the bottom half of its dialog, as the program shows it.
    static PersonInfo* cardIn(VQStaticDialog& dialog, IBusinessCard* card)
    {
        dialog.setTitleTxt(QStringLiteral("个人信息"));
        // The form gets the dialog as its parent, so the raw pointer returned is used only while
        // that dialog lives.
        auto* form = new PersonInfo(card, &dialog);
        dialog.setBottomHalf(form);
        return form;
    }

    DialogDriver driver;
};

TEST_F(MembersScreenshots, OwnCardAndAnothersCard)
{
    auto own = card(true);
    VQStaticDialog editable(nullptr);
    PersonInfo* form = cardIn(editable, own.get());
    form->loadAvatar();
    editable.show();
    saveAppScreenshot(&editable, QStringLiteral("person_info_own"));

    auto other = card(false);
    VQStaticDialog readOnly(nullptr);
    PersonInfo* otherForm = cardIn(readOnly, other.get());
    // Made read-only before the avatar loads and the dialog shows, so the picture shows the
    // read-only state.
    otherForm->setReadOnly();
    otherForm->loadAvatar();
    readOnly.show();
    saveAppScreenshot(&readOnly, QStringLiteral("person_info_other"));
}

// A place the server sends without a break point stays on the field's line,
// cut with "..." at its border.
TEST_F(MembersScreenshots, AnEndlessPlaceStaysInItsField)
{
    auto own = card(true);
    // 10000 copies of one letter, with no space or other break, so the text can't wrap and has to
    // be cut.
    own->setProvince(QString(10000, QLatin1Char('x')));
    VQStaticDialog dialog(nullptr);
    PersonInfo* form = cardIn(dialog, own.get());
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("person_info_endless_place"));

    QLabel* place = nullptr;
    // The place is the VQLabel that takes Tab focus; if several did, the loop would keep the last
    // one.
    for (QLabel* label : form->findChildren<QLabel*>(QStringLiteral("VQLabel")))
        if (label->focusPolicy() == Qt::TabFocus)
            place = label;
    ASSERT_NE(place, nullptr);
    // On failure, only the text's length is printed, not the 10000 characters.
    EXPECT_TRUE(place->text().endsWith(QStringLiteral("..."))) << place->text().size();
    EXPECT_EQ(TextFit::cutIn(&dialog), QStringList());
}

// The location and the name's pencil, reached by Tab, show where the
// keyboard is: the location's frame turns blue, the pencil is tinted.
TEST_F(MembersScreenshots, TheCardsLabelsShowTheKeyboardFocus)
{
    auto own = card(true);
    VQStaticDialog editable(nullptr);
    PersonInfo* form = cardIn(editable, own.get());
    editable.show();
    // findChild returns the first child with this name, taken here as the location label.
    QWidget* location = form->findChild<VQLabel*>(QStringLiteral("VQLabel"));
    // Samples the left edge at half height, where the frame is drawn, once without and once with
    // the keyboard focus.
    const FocusColours frame = focusColours(location, QPoint(0, location->height() / 2));
    saveAppScreenshot(&editable, QStringLiteral("person_info_location_focused"));
    EXPECT_EQ(frame.without, QColor(0xd5, 0xdb, 0xe1)) << frame.without.name().toStdString();
    EXPECT_EQ(frame.with, QColor(0x00, 0x94, 0xf1)) << frame.with.name().toStdString();

    QWidget* pencil = form->findChild<VQLabel*>(QStringLiteral("labelEditName"));
    // The pencil's pixel at (1, 1) is sampled, one pixel in from its top-left corner.
    const FocusColours corner = focusColours(pencil, QPoint(1, 1));
    EXPECT_NE(corner.with, corner.without) << corner.with.name().toStdString();
    EXPECT_EQ(corner.with, QColor(0xea, 0xf5, 0xfe)) << corner.with.name().toStdString();
}

TEST_F(MembersScreenshots, ContactList)
{
    pb_clt_t_user reply;
    const char* names[] = {"李明", "王芳", "赵磊", "孙丽娟", "周伟", "吴晓东", "郑海涛", "欧阳建华同志办公室"};
    // Each friend gets the next uin, so the eight names get 91002 to 91009; the last name is much
    // longer than the others.
    int uin = 91002;
    for (const char* name : names) {
        pb_user_t_friend* person = reply.mutable_f_friend_list()->add_f_friends();
        person->set_f_uin(uin++);
        person->set_f_name(name);
    }
    backend().setReply(CmdUserData, fake::Reply::message(reply));
    KXContactListDlg dialog(QStringLiteral("91001"), nullptr);
    // 91003 is passed in the list with the owner's uin, and that is the member whose box the note
    // explains is grey.
    ASSERT_TRUE(dialog.load(QStringLiteral("91001"), {QStringLiteral("91003")}));
    dialog.show();
    // A member's box is grey, and the line above the list says why; Ok is
    // pale until somebody is ticked.
    saveAppScreenshot(&dialog, QStringLiteral("contact_list_nobody_ticked"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("KXContactListDlg_note"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("灰色的联系人已是本项目成员，不能再次添加。"));
    EXPECT_TRUE(dialog.rect().contains(QRect(note->mapTo(&dialog, QPoint(0, 0)), note->size())));
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        ok = button->text() == QStringLiteral("确定") ? button : ok;
    ASSERT_NE(ok, nullptr);
    // Reads the pixel three rows down at the middle of the button, inside its fill, so the colour
    // tells disabled from enabled.
    const auto okColour = [ok] { return QColor(ok->grab().toImage().pixel(ok->width() / 2, 3)); };
    EXPECT_EQ(okColour(), QColor(0x7c, 0xc6, 0xf6)) << "a disabled Ok looks disabled";
    expectReadable(&dialog);

    // Ticking the first check box is what enables Ok, checked below by the colour change.
    dialog.findChildren<QAbstractButton*>(QStringLiteral("KXContactListDlg_checkBox")).first()->click();
    saveAppScreenshot(&dialog, QStringLiteral("contact_list"));
    EXPECT_EQ(okColour(), QColor(0x00, 0x94, 0xf1));
    EXPECT_EQ(TextFit::englishIn(&dialog), QStringList()) << "its Ok and Cancel in Chinese";
    backend().setReply(CmdUserData, fake::Reply());
}

TEST_F(MembersScreenshots, MemberManagementAndItsJobPage)
{
    pb_clt_t_user reply;
    const struct
    {
        int uin;
        const char* name;
        const char* job;
    } members[] = {{91001, "张建国", "项目经理"}, {91002, "李明", "技术员"},   {91003, "王芳", "技术员"},
                   {91004, "赵磊", "安全员"},     {91005, "孙丽娟", "质量员"}, {91006, "周伟", ""}};
    // Six members; the last one's job is empty, so the job page also shows a member without a job.
    for (const auto& m : members) {
        pb_prj_t_user* user = reply.add_f_prj_user();
        user->set_f_uid(m.uin);
        user->set_f_name(m.name);
        user->set_f_job_type(m.job);
    }
    backend().setReply(CmdProjectMembers, fake::Reply::message(reply));
    std::unique_ptr<IProjectInfo, IBaseReleaser> project(createNewProject(QStringLiteral("91001")));
    project->ormObject()->setValue(QStringLiteral("project_id"), QStringLiteral("P-91"));
    ManagerPrjMemberDlg dialog(project.get(), nullptr);
    ASSERT_TRUE(dialog.loadMembers());
    // Only the box whose uid property is 91003 is ticked, before the dialog is shown, so the first
    // picture shows one selection.
    for (QAbstractButton* box : dialog.findChildren<QAbstractButton*>(QStringLiteral("MemberJobEditFrm_Member")))
        if (box->property("uid").toString() == QStringLiteral("91003"))
            box->setChecked(true);
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("member_management"));

    // Switches the dialog to its job page; the second picture and the scroll bar check both see
    // that page.
    dialog.onChangeJob();
    saveAppScreenshot(&dialog, QStringLiteral("member_management_jobs"));
    // The job list scrolls with the program's scroll bar.
    EXPECT_EQ(ControlLook::shownScrollBarFaults(&dialog, Qt::white), QStringList());
    // Clears the members reply so later tests don't get this list.
    backend().setReply(CmdProjectMembers, fake::Reply());
}

TEST_F(MembersScreenshots, AvatarPanel)
{
    VQStaticDialog dialog(nullptr);
    dialog.setTitleTxt(QStringLiteral("选择头像"));
    auto* panel = new SelectAvatar(&dialog);
    dialog.setBottomHalf(panel);
    // The default avatar from the program's resources, so the picture doesn't depend on a
    // download.
    panel->setAvatarPath(QStringLiteral(":/icon/resources/images/default_header.png"));
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("select_avatar"));
}

TEST_F(MembersScreenshots, BothPickers)
{
    LocationDlg location(nullptr);
    // Province, city and a street address, so all three fields of the picker have text in the
    // picture.
    location.setLocation(QStringLiteral("湖北"), QStringLiteral("武汉"), QStringLiteral("江汉区建设大道 568 号"));
    location.show();
    saveAppScreenshot(&location, QStringLiteral("location"));

    ProjectDurationDlg duration(nullptr);
    // A range of more than a year, so the start date and the end date are in different years.
    duration.setDuration(QDate(2025, 3, 1), QDate(2026, 6, 30));
    duration.show();
    saveAppScreenshot(&duration, QStringLiteral("project_duration"));
}

} // namespace
