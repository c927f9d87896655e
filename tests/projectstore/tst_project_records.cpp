// The project record: typed columns over its row, the lists beside them, the
// snapshot and the change request, and the conversions from and to backend
// messages. Time zone Asia/Shanghai.
#include "IProjectInfo.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

namespace {

// Objects from the create functions are held with IBaseReleaser as the deleter, so no test calls
// delete on them.
template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

constexpr int kMar1Midnight = 1456761600;  // 2016-03-01 00:00 local time

Owned<IProjectInfo> newProject()
{
    // Every project made here has the creator "10001".
    return Owned<IProjectInfo>(createNewProject(QStringLiteral("10001")));
}

// Fills the province, city and address columns, which toPb requires.
Owned<IProjectInfo> placedProject()
{
    Owned<IProjectInfo> project = newProject();
    project->setName(QStringLiteral("北区二期"));
    project->setProvince(QStringLiteral("江苏"));
    project->setCity(QStringLiteral("南京"));
    project->setAddress(QStringLiteral("江宁路 1 号"));
    return project;
}

// Tests whether the key exists at all, which is how an absent column differs from one that holds
// an empty or zero value.
bool hasColumn(IProjectInfo& project, const char* column)
{
    return project.ormObject()->metaData().contains(QString::fromLatin1(column));
}

TEST(ProjectRecord, NewProjectHasABracedIdTheCreatorAndState)
{
    Owned<IProjectInfo> project = newProject();
    const QString id = project->projectId();
    // 38 characters: a 36-character UUID, 32 hex digits and 4 dashes, between two braces.
    EXPECT_EQ(id.size(), 38);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    // Two new projects never share an id.
    EXPECT_NE(newProject()->projectId(), id);
    EXPECT_EQ(project->creatorUin(), QStringLiteral("10001"));
    const ostrel::ORMColumnMap& row = project->ormObject()->metaData();
    EXPECT_EQ(row.value(QStringLiteral("owner")).toString(), QStringLiteral("10001"));
    // A new project starts with state 1.
    EXPECT_EQ(row.value(QStringLiteral("state")).toInt(), 1);
    // A new project has exactly these four columns and no others.
    EXPECT_EQ(row.keys(), QStringList({"f_creater_uin", "owner", "project_id", "state"}));
    // Filled with one entry beforehand, so the empty result shows members() replaces the list
    // instead of appending to it.
    QList<ProjectMember> members{ProjectMember()};
    project->members(members);
    EXPECT_TRUE(members.isEmpty());
}

TEST(ProjectRecord, GettersOfAbsentColumnsGiveDefaultsWithoutAddingThem)
{
    Owned<IProjectInfo> project = newProject();
    // None of these getters adds a column; they return an empty string, 0 or a zero date when the
    // key is absent.
    EXPECT_EQ(project->name(), QString());
    EXPECT_EQ(project->prjType(), 0);
    EXPECT_EQ(project->floorArea(), 0.0f);
    EXPECT_TRUE(project->prjBegin().isZero());
    EXPECT_TRUE(project->addTime().isZero());
    EXPECT_EQ(project->memberCount(), 0);
    EXPECT_FALSE(hasColumn(*project, "f_prj_name"));
    EXPECT_FALSE(hasColumn(*project, "f_prj_begin"));

    // A written column is present from then on, also when empty or 0.
    project->setName(QString());
    project->setMemberCount(0);
    EXPECT_TRUE(hasColumn(*project, "f_prj_name"));
    EXPECT_TRUE(hasColumn(*project, "f_member_count"));
}

TEST(ProjectRecord, DatesAreStoredAsTheirIntegerForm)
{
    Owned<IProjectInfo> project = newProject();
    project->setPrjBegin(PackedDate::fromDate(QDate(2015, 11, 26)));
    const QVariant stored = project->ormObject()->metaData().value(QStringLiteral("f_prj_begin"));
    // The date is stored as a plain int, not as a date object.
    EXPECT_EQ(stored.userType(), int(QMetaType::Int));
    EXPECT_EQ(stored.toInt(), 4128235);
    // The stored integer reads back as the same PackedDate.
    EXPECT_EQ(project->prjBegin(), PackedDate::fromDate(QDate(2015, 11, 26)));
}

TEST(ProjectRecord, RestoreAndCopyFromCarryTheColumnsOnly)
{
    Owned<IProjectInfo> project = placedProject();
    ProjectMilestone milestone;
    milestone.event = QStringLiteral("开工");
    // A milestone and a member are added to show that neither restore nor copyFrom carries the
    // lists.
    project->addMilestone(milestone);
    project->addMember(ProjectMember());

    // restore returns the base type, which must cast back to IProjectInfo.
    Owned<IDVNData> copy(project->restore());
    auto* copied = dynamic_cast<IProjectInfo*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->ormObject()->metaData(), project->ormObject()->metaData());
    Iterator<ProjectMilestone>* milestones = copied->milestones();
    // The copy's milestone list is empty, so only the column map was copied.
    EXPECT_TRUE(milestones->isEnd());
    milestones->release();

    Owned<IProjectInfo> other(createNewProject(QStringLiteral("20002")));
    other->setCity(QStringLiteral("苏州"));
    const ostrel::ORMColumnMap otherColumns = other->ormObject()->metaData();
    // copyFrom replaces the whole column map instead of merging, so a column that only this
    // project had, such as its name, disappears.
    project->copyFrom(other.get());
    EXPECT_EQ(project->ormObject()->metaData(), otherColumns);  // its own columns are gone
    EXPECT_EQ(other->ormObject()->metaData(), otherColumns);    // the other keeps its own
    EXPECT_EQ(project->name(), QString());
    milestones = project->milestones();
    // The milestone added earlier survives copyFrom.
    EXPECT_FALSE(milestones->isEnd());  // the lists are no columns
    milestones->release();
}

TEST(ProjectRecord, MilestoneWalksAreIndependent)
{
    Owned<IProjectInfo> project = newProject();
    for (const char* event : {"a", "b"}) {
        ProjectMilestone milestone;
        milestone.event = QString::fromLatin1(event);
        project->addMilestone(milestone);
    }
    // Each call makes its own iterator, starting at the first milestone.
    Iterator<ProjectMilestone>* first = project->milestones();
    Iterator<ProjectMilestone>* second = project->milestones();
    // Moving the first iterator to "b" leaves the second still on "a".
    EXPECT_EQ(first->next()->event, QStringLiteral("b"));
    EXPECT_EQ(second->current()->event, QStringLiteral("a"));
    // next past the last element gives null and leaves the iterator at its end.
    EXPECT_EQ(first->next(), nullptr);
    EXPECT_TRUE(first->isEnd());
    EXPECT_FALSE(second->isEnd());
    // Each iterator is released on its own; a test never deletes one.
    first->release();
    second->release();
}

TEST(ProjectRecord, ToPbFillsTheCreationRequest)
{
    Owned<IProjectInfo> project = placedProject();
    project->setPrjType(2);
    project->setFloorArea(1.25f);
    project->setShigongDanwei(QStringLiteral("中建"));
    PackedDate noon = PackedDate::fromDate(QDate(2016, 3, 1));
    // Marker 1 moves the sent time to midnight plus 43200 seconds, twelve hours.
    noon.marker = 1;
    project->setPrjBegin(noon);
    project->setMemberCount(9);

    pb_req_t_project request;
    project->toPb(request);
    EXPECT_EQ(request.f_prj_name(), "北区二期");
    EXPECT_EQ(request.f_prj_type(), 2);
    EXPECT_EQ(request.f_province(), "江苏");
    EXPECT_EQ(request.f_city(), "南京");
    EXPECT_EQ(request.f_prj_address(), "江宁路 1 号");
    // The floor area goes into the float field; the integer field stays unset when a project is
    // created.
    EXPECT_FLOAT_EQ(request.f_float_floor_area(), 1.25f);
    EXPECT_FALSE(request.has_f_floor_area());
    EXPECT_EQ(request.f_shigong_danwei(), "中建");
    // Partner units that were never set are left out of the request rather than sent as empty
    // text.
    EXPECT_FALSE(request.has_f_jianzhu_danwei());
    EXPECT_FALSE(request.has_f_jianli_danwei());
    EXPECT_FALSE(request.has_f_fenbao_danwei());
    // 1456761600 + 43200 = 1456804800, the day's midnight plus the twelve hours that marker 1
    // adds.
    EXPECT_EQ(request.f_prj_begin(), kMar1Midnight + 43200);
    EXPECT_FALSE(request.has_f_prj_end());
}

TEST(ProjectRecord, ToPbNeedsProvinceCityAndAddress)
{
    // Removing any one of the three place columns is enough to make toPb fail.
    for (const char* missing : {"f_province", "f_city", "f_prj_address"}) {
        SCOPED_TRACE(missing);
        Owned<IProjectInfo> project = placedProject();
        // rMetaData gives write access to the column map, so a column can be removed directly.
        project->ormObject()->rMetaData().remove(QString::fromLatin1(missing));
        pb_req_t_project request;
        try {
            project->toPb(request);
            ADD_FAILURE() << "toPb should throw";
        } catch (const std::exception& error) {
            // The message is compared word for word, including its spelling.
            EXPECT_STREQ(error.what(), "cann't find key");
        }
    }
}

// Sets every field of the message; the two floor-area fields hold different values, 3.5 and 99, so
// a test can tell which one the record reads.
pb_prj_t_info fullInfo()
{
    pb_prj_t_info info;
    info.set_f_prj_id("P-1");
    info.set_f_prj_name("东区");
    info.set_f_prj_type(3);
    info.set_f_province("浙江");
    info.set_f_city("杭州");
    info.set_f_prj_address("西湖");
    info.set_f_member_count(5);
    // One hour after midnight on the first of March.
    info.set_f_prj_begin(kMar1Midnight + 3600);
    // 31 days later, which is the first of April.
    info.set_f_prj_end(kMar1Midnight + 86400 * 31);
    info.set_f_jianzhu_danwei("甲");
    info.set_f_shigong_danwei("乙");
    info.set_f_jianli_danwei("丙");
    info.set_f_fenbao_danwei("丁");
    // One second before midnight, which is still the 29th of February, as 2016 is a leap year.
    info.set_f_add_time(kMar1Midnight - 1);
    info.set_f_creater_uin(77);
    info.set_f_float_floor_area(3.5f);
    info.set_f_floor_area(99);
    return info;
}

TEST(ProjectRecord, FromPbTakesEveryFieldTheRecordCarries)
{
    Owned<IProjectInfo> project(createProjectFromPb(fullInfo()));
    EXPECT_EQ(project->projectId(), QStringLiteral("P-1"));
    EXPECT_EQ(project->name(), QStringLiteral("东区"));
    EXPECT_EQ(project->prjType(), 3);
    EXPECT_EQ(project->province(), QStringLiteral("浙江"));
    EXPECT_EQ(project->city(), QStringLiteral("杭州"));
    EXPECT_EQ(project->address(), QStringLiteral("西湖"));
    EXPECT_EQ(project->memberCount(), 5);
    // The time one hour into the day compares equal to the plain date of that day.
    EXPECT_EQ(project->prjBegin(), PackedDate::fromDate(QDate(2016, 3, 1)));
    EXPECT_EQ(project->prjEnd(), PackedDate::fromDate(QDate(2016, 4, 1)));
    EXPECT_EQ(project->jianzhuDanwei(), QStringLiteral("甲"));
    EXPECT_EQ(project->shigongDanwei(), QStringLiteral("乙"));
    EXPECT_EQ(project->jianliDanwei(), QStringLiteral("丙"));
    EXPECT_EQ(project->fenbaoDanwei(), QStringLiteral("丁"));
    // kMar1Midnight - 1 falls on the day before, the 29th of February.
    EXPECT_EQ(project->addTime(), PackedDate::fromDate(QDate(2016, 2, 29)));
    // The numeric creator id is stored as its decimal text.
    EXPECT_EQ(project->creatorUin(), QStringLiteral("77"));
    EXPECT_FLOAT_EQ(project->floorArea(), 3.5f);  // the float field, not the integer one
}

TEST(ProjectRecord, CreatorIdsAboveTheSignedRangeKeepTheirDigits)
{
    pb_prj_t_info info = fullInfo();
    // 3000000000 does not fit in qint32 and wraps to 3000000000 - 4294967296 = -1294967296; the
    // record still shows the unsigned digits.
    info.set_f_creater_uin(qint32(3000000000u));
    Owned<IProjectInfo> project(createProjectFromPb(info));
    EXPECT_EQ(project->creatorUin(), QStringLiteral("3000000000"));
}

TEST(ProjectRecord, FromPbLeavesColumnsOfAbsentFieldsAlone)
{
    pb_prj_t_info info;
    info.set_f_prj_id("P-2");
    Owned<IProjectInfo> project(createProjectFromPb(info));
    // Only the id is set: the begin date gets no column and reads as a zero date.
    EXPECT_FALSE(hasColumn(*project, "f_prj_begin"));
    EXPECT_TRUE(project->prjBegin().isZero());
    // The add time, however, is written as 0 even though the field is absent.
    EXPECT_EQ(project->ormObject()->metaData().value(QStringLiteral("f_add_time")), QVariant(0));
    EXPECT_EQ(project->floorArea(), 0.0f);
    EXPECT_TRUE(hasColumn(*project, "f_prj_name"));  // always written, empty here

    Owned<IProjectInfo> placed = placedProject();
    placed->setPrjBegin(PackedDate::fromDate(QDate(2020, 5, 6)));
    // fromPb on a filled project overwrites the columns of the fields it writes and keeps the
    // others, here the province and the begin date.
    placed->fromPb(info);
    EXPECT_EQ(placed->province(), QStringLiteral("江苏"));
    EXPECT_EQ(placed->prjBegin(), PackedDate::fromDate(QDate(2020, 5, 6)));
    EXPECT_EQ(placed->projectId(), QStringLiteral("P-2"));
    pb_req_t_project request;
    placed->toPb(request);
    // The kept begin date is sent as its seconds form.
    EXPECT_EQ(request.f_prj_begin(), int(PackedDate::fromDate(QDate(2020, 5, 6)).toSeconds()));
}

// A project as it comes from the backend, with its snapshot taken.
Owned<IProjectInfo> snapshotted()
{
    pb_prj_t_info info = fullInfo();
    // 1.5 is the baseline that the floor-area cases below compare against.
    info.set_f_float_floor_area(1.5f);
    Owned<IProjectInfo> project(createProjectFromPb(info));
    // The snapshot is the baseline that toChangedPb compares the columns with.
    project->snapshot();
    return project;
}

TEST(ProjectRecord, ChangeRequestCarriesOnlyWhatChangedSinceTheSnapshot)
{
    {
        Owned<IProjectInfo> project = snapshotted();
        pb_req_t_project request;
        // Right after the snapshot nothing has changed, so the result is false.
        EXPECT_FALSE(project->toChangedPb(request));
        project->setName(project->name());  // the same value is no change
        // A difference of about 5e-7 in the floor area does not count as a change.
        project->setFloorArea(1.5f + 5e-7f);
        EXPECT_FALSE(project->toChangedPb(request));
        // When nothing changed, nothing is written into the request either.
        EXPECT_EQ(request.ByteSizeLong(), 0u);
    }
    {
        Owned<IProjectInfo> project = snapshotted();
        project->setName(QStringLiteral("新名"));
        pb_req_t_project request;
        EXPECT_TRUE(project->toChangedPb(request));
        pb_req_t_project expected;
        expected.set_f_prj_name("新名");
        // The whole request is compared byte for byte, so no other field may be set.
        EXPECT_EQ(request.SerializeAsString(), expected.SerializeAsString());
    }
    {
        Owned<IProjectInfo> project = snapshotted();
        project->setFloorArea(2.5f);
        pb_req_t_project request;
        EXPECT_TRUE(project->toChangedPb(request));
        EXPECT_FLOAT_EQ(request.f_float_floor_area(), 2.5f);
        // 2.5 goes into the float field as is and into the integer field rounded, as 3.
        EXPECT_EQ(request.f_floor_area(), 3);  // the integer field, rounded
        EXPECT_FALSE(request.has_f_prj_name());
    }
    {
        Owned<IProjectInfo> project = snapshotted();
        // The end date moves from the first of April to the first of March.
        project->setPrjEnd(PackedDate::fromDate(QDate(2016, 3, 1)));
        pb_req_t_project request;
        EXPECT_TRUE(project->toChangedPb(request));
        pb_req_t_project expected;
        expected.set_f_prj_end(kMar1Midnight);  // seconds, not the packed form
        EXPECT_EQ(request.SerializeAsString(), expected.SerializeAsString());
    }
    {
        Owned<IProjectInfo> project = snapshotted();
        PackedDate noon = project->prjBegin();
        // Marker 2 is sent like marker 1 in the creation test, as midnight plus 43200 seconds.
        noon.marker = 2;
        project->setPrjBegin(noon);
        pb_req_t_project request;
        EXPECT_TRUE(project->toChangedPb(request));
        EXPECT_EQ(request.f_prj_begin(), kMar1Midnight + 43200);
        // The end date did not change, so it is not sent.
        EXPECT_FALSE(request.has_f_prj_end());
    }
    {
        // A changed column without a request field of its name counts as a
        // change but puts nothing into the request.
        Owned<IProjectInfo> project = snapshotted();
        project->setMemberCount(8);
        pb_req_t_project request;
        EXPECT_TRUE(project->toChangedPb(request));
        EXPECT_EQ(request.ByteSizeLong(), 0u);
    }
}

} // namespace
