// The member list grouped by job, and the location and duration pickers.
#include "DataDefine.h"
#include "DialogDriver.h"
#include "KXDateTimeEdit.h"
#include "MemberJobEditFrm.h"
#include "MemberListFrm.h"
#include "MemberScrollArea.h"
#include "LocationDlg.h"
#include "Project/ProjectDurationDlg.h"
#include "ComboBoxFrm.h"
#include "DynamicComboxItemValueWidget.h"
#include "LineEditFrm.h"
#include "VQButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLayout>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <ostream>

// gtest prints a QString through this overload, quoted and in UTF-8, so failed comparisons show
// the text itself.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Builds a member whose phone is "139" followed by its uin, so uin "1" gets phone "1391".
ProjectMember member(const QString& uin, const QString& name, const QString& job)
{
    ProjectMember m;
    m.uin = uin;
    m.name = name;
    m.phone = QStringLiteral("139") + uin;
    m.jobType = job;
    return m;
}

// Walks the layout depth-first in layout order and records each button as "uid:text". Items that
// are not buttons, such as labels, are passed over.
void collectButtons(QLayout* layout, QStringList& entries)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (auto* button = qobject_cast<QAbstractButton*>(item->widget()))
            entries << button->property("uid").toString() + QLatin1Char(':') + button->text();
        else if (item->layout())
            collectButtons(item->layout(), entries);
    }
}

// The groups as shown, in order: "job=uin:text,uin:text" (buttons in their order).
QStringList groupsOf(MemberListFrm* list)
{
    QStringList groups;
    QLayout* layout = list->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* group = qobject_cast<MemberJobEditFrm*>(layout->itemAt(i)->layout());
        if (!group)
            continue;
        QStringList entries;
        collectButtons(group, entries);
        groups << group->getJobType() + QLatin1Char('=') + entries.join(QLatin1Char(','));
    }
    return groups;
}

// Returns the first member button whose "uid" matches, or nullptr.
QAbstractButton* buttonOf(QWidget* list, const QString& uin)
{
    for (QAbstractButton* button : list->findChildren<QAbstractButton*>(QStringLiteral("MemberJobEditFrm_Member")))
        if (button->property("uid").toString() == uin)
            return button;
    return nullptr;
}

QStringList uinsOf(const QList<ProjectMember>& members)
{
    QStringList uins;
    for (const ProjectMember& m : members)
        uins << m.uin;
    return uins;
}

// what is printed with a failure to name the case. groups uses the groupsOf format.
struct GroupingCase
{
    const char* what;
    QList<ProjectMember> members;
    QStringList groups;
};

class MemberListGrouping : public ::testing::TestWithParam<GroupingCase>
{
};

TEST_P(MemberListGrouping, MembersStandUnderTheirJobInJobOrder)
{
    // false, as in the check-box tests below.
    MemberListFrm list(false, nullptr);
    list.setMembers(GetParam().members);
    EXPECT_EQ(groupsOf(&list), GetParam().groups) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberListGrouping,
    ::testing::Values(
        GroupingCase{"nobody", {}, {}},
        GroupingCase{"an empty, an unknown and the other job all go to 其他, each once",
                     {member("3", "丙", ""), member("1", "甲", "监理"), member("2", "乙", "其他")},
                     {"其他=1:甲,2:乙,3:丙"}},
        GroupingCase{"a repeated id shows once, with its last name",
                     {member("7", "张三", "安全员"), member("7", "张三丰", "安全员")},
                     {"安全员=7:张三丰"}},
        GroupingCase{"groups follow the job list, not the input",
                     {member("1", "甲", "其他"), member("2", "乙", "质量员"), member("3", "丙", "项目总工"),
                      member("4", "丁", "项目经理"), member("5", "戊", "质量员")},
                     {"项目总工=3:丙", "项目经理=4:丁", "质量员=2:乙,5:戊", "其他=1:甲"}},
        GroupingCase{"a long name is shortened on its button",
                     {member("9", "一二三四五六七八九", "技术员"), member("8", "一二三四五六七八", "技术员")},
                     {"技术员=8:一二三四五六七八,9:一二三四五..."}}));

TEST(MemberList, AnEmptyListHasOnlyItsStretchAndNoPicks)
{
    MemberScrollArea area(false, nullptr);
    area.setMembers({});
    // An empty list still keeps its stretch, which is the one item in its layout.
    ASSERT_EQ(area.memberList()->layout()->count(), 1);
    EXPECT_NE(area.memberList()->layout()->itemAt(0)->spacerItem(), nullptr);
    EXPECT_TRUE(area.selectedUserIds().isEmpty());
    EXPECT_TRUE(area.selectedUserNames().isEmpty());
    EXPECT_TRUE(area.selectedMembers().isEmpty());
}

TEST(MemberList, RadioButtonsPickOneMemberAcrossGroups)
{
    MemberScrollArea area(true, nullptr);
    // true gives radio buttons. The true flags passed as preselection are ignored.
    area.setMembersAndSelection({{member("1", "甲", "项目经理"), true},
                                 {member("2", "乙", "安全员"), false},
                                 {member("3", "丙", "安全员"), true}});
    EXPECT_TRUE(area.selectedUserIds().isEmpty()) << "radio buttons take no preselection";

    buttonOf(area.memberList(), "1")->click();
    EXPECT_EQ(area.selectedUserIds(), QStringList{"1"});
    // 1 and 3 sit in different groups, yet checking 3 unchecks 1, so only one pick holds across
    // the whole list.
    buttonOf(area.memberList(), "3")->click();
    EXPECT_EQ(area.selectedUserIds(), QStringList{"3"});
    EXPECT_FALSE(buttonOf(area.memberList(), "1")->isChecked());
    // selectedUserNames maps each picked uin to its name.
    EXPECT_EQ(area.selectedUserNames(), (QHash<QString, QString>{{"3", "丙"}}));
    EXPECT_EQ(uinsOf(area.selectedMembers()), QStringList{"3"});
}

TEST(MemberList, CheckBoxesKeepThePreselectionAndReturnMembersInInputOrder)
{
    MemberScrollArea area(false, nullptr);
    area.setMembersAndSelection({{member("5", "戊", "质量员"), true},
                                 {member("6", "己", "其他"), false},
                                 {member("2", "乙", "项目总工"), true}});
    EXPECT_TRUE(buttonOf(area.memberList(), "5")->isChecked());
    EXPECT_FALSE(buttonOf(area.memberList(), "6")->isChecked());
    // The groups stand 项目总工, 质量员, 其他; the picks come back as given.
    EXPECT_EQ(uinsOf(area.selectedMembers()), (QStringList{"5", "2"}));

    buttonOf(area.memberList(), "6")->click();
    // A newly checked 6 takes its input place between 5 and 2.
    EXPECT_EQ(uinsOf(area.selectedMembers()), (QStringList{"5", "6", "2"}));

    // setMembers with a new list clears all checks, including those of members still present.
    area.setMembers({member("5", "戊", "质量员")});
    EXPECT_TRUE(area.selectedMembers().isEmpty()) << "a new list drops the checks";
}

TEST(MemberList, RebuildsLeaveOneButtonPerMemberOnTheFrame)
{
    MemberListFrm list(false, nullptr);
    const QList<ProjectMember> members{member("1", "甲", "项目经理"), member("2", "乙", "安全员"),
                                       member("3", "丙", "")};
    // Three rebuilds from the same members, and one more through rebuildGroups.
    for (int round = 0; round < 3; ++round)
        list.setMembers(members);
    list.rebuildGroups();

    // Only three buttons remain as children of the frame, so each rebuild replaces the previous
    // buttons instead of adding to them.
    const auto buttons = list.findChildren<QAbstractButton*>(QStringLiteral("MemberJobEditFrm_Member"));
    EXPECT_EQ(buttons.size(), 3);
    // One label per group: three groups here.
    EXPECT_EQ(list.findChildren<QWidget*>(QStringLiteral("MemberJobEditFrm_Lbl")).size(), 3);
    EXPECT_EQ(groupsOf(&list), (QStringList{"项目经理=1:甲", "安全员=2:乙", "其他=3:丙"}));
}

// The pickers.

TEST(ProjectDurationDlg, TodayAndTomorrowAreAcceptedAtOnce)
{
    DialogDriver driver;
    ProjectDurationDlg dialog(nullptr);
    dialog.show();
    QDate begin;
    QDate end;
    // A new dialog proposes today to tomorrow, which Ok accepts with no banner.
    dialog.getDuration(begin, end);
    EXPECT_EQ(begin, QDate::currentDate());
    EXPECT_EQ(end, QDate::currentDate().addDays(1));

    // Answers::click returns an action that presses the named button of the dialog it is given.
    Answers::click(QStringLiteral("Ok"))(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(driver.banners.isEmpty());
}

TEST(ProjectDurationDlg, TheEndMustComeAtLeastADayAfterTheBegin)
{
    DialogDriver driver;
    ProjectDurationDlg dialog(nullptr);
    dialog.show();
    const QDate day(2025, 6, 10);
    // Equal dates are refused. The dialog stays open, the result stays Rejected, and a banner
    // shows.
    dialog.setDuration(day, day);
    Answers::click(QStringLiteral("Ok"))(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(driver.banners, QStringList{"End date must be lager than begin date."});

    // An end three days before the begin is refused as well.
    dialog.setDuration(day, day.addDays(-3));
    Answers::click(QStringLiteral("Ok"))(&dialog);
    EXPECT_TRUE(dialog.isVisible());

    // The invalid begin is ignored, so the begin stays 2025-06-10. With the end one day later, Ok
    // accepts.
    dialog.setDuration(QDate(), day.addDays(1));
    QDate begin;
    QDate end;
    dialog.getDuration(begin, end);
    EXPECT_EQ(begin, day) << "an invalid date leaves its editor alone";
    Answers::click(QStringLiteral("Ok"))(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Lists a combo box's items in order.
QStringList itemsOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

TEST(LocationDlg, PresetsWithAndWithoutAProvince)
{
    // The test needs at least two provinces, and at least two cities in the second, so that a
    // preset can differ from the defaults.
    const QStringList provinces = DataDefine::provinces();
    ASSERT_GE(provinces.size(), 2);
    const QString second = provinces.at(1);
    const QStringList secondCities = DataDefine::cities(second);
    ASSERT_GE(secondCities.size(), 2);

    LocationDlg dialog(nullptr);
    // Two combo frames in child order: the province box and then the city box. They start with the
    // first province and its cities.
    auto boxes = dialog.findChildren<ComboBoxFrm*>();
    ASSERT_EQ(boxes.size(), 2);
    QComboBox* provinceBox = boxes.at(0)->combobox();
    QComboBox* cityBox = boxes.at(1)->combobox();
    EXPECT_EQ(itemsOf(provinceBox), provinces);
    EXPECT_EQ(itemsOf(cityBox), DataDefine::cities(provinces.first()));

    QString province;
    QString city;
    QString address;
    // An empty province leaves both boxes as they were, even though a city is given, while the
    // address is still set.
    dialog.setLocation(QString(), secondCities.at(1), QStringLiteral("中山路1号"));
    dialog.getLocation(province, city, address);
    EXPECT_EQ(province, provinces.first()) << "no province: the boxes stay";
    EXPECT_EQ(itemsOf(cityBox), DataDefine::cities(provinces.first()));
    EXPECT_EQ(address, QStringLiteral("中山路1号"));

    // A province refills the city box with that province's cities before the city is picked. An
    // empty address clears the address.
    dialog.setLocation(second, secondCities.at(1), QString());
    dialog.getLocation(province, city, address);
    EXPECT_EQ(province, second);
    EXPECT_EQ(city, secondCities.at(1));
    EXPECT_EQ(itemsOf(cityBox), secondCities);
    EXPECT_EQ(address, QString());

    // Hiding the address row does not stop setLocation and getLocation from using its text.
    dialog.setAddressVisible(false);
    dialog.setLocation(second, QString(), QStringLiteral("隐藏"));
    dialog.getLocation(province, city, address);
    EXPECT_EQ(address, QStringLiteral("隐藏")) << "the hidden row still answers";

    dialog.show();
    Answers::click(QStringLiteral("Ok"))(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
