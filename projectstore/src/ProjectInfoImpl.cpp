/*
 * Maps a project record, held as named columns in an ORM row, to and from the server's protobuf
 * messages, the local projects table and JSON search replies. Getters and setters read and write
 * single columns; dates are kept as packed ints, and the floor area is compared within a
 * tolerance. Members, milestones and calendars live in in-memory lists outside the row.
 * takeFields() fills the row from a pb_prj_t_info either whole or only from the fields the message
 * carries, while toPbExtra() writes to a request just the area and dates that differ from a
 * snapshot. ServerProjectRows writes a message straight into the projects table in a fixed column
 * order.
 */
#include "details/ProjectInfoImpl.h"

#include "details/LocalTables.h"
#include "details/PackedDateColumn.h"
#include "details/PackedDay.h"
#include "details/PlanInfoImpl.h"
#include "details/PrjTask.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <QJsonArray>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

namespace column {
// The same strings name the ORM values and the projects table columns that ServerProjectRows
// writes.
const QString projectId = QStringLiteral("project_id");
const QString name = QStringLiteral("f_prj_name");
const QString addTime = QStringLiteral("f_add_time");
const QString creatorUin = QStringLiteral("f_creater_uin");
const QString type = QStringLiteral("f_prj_type");
const QString province = QStringLiteral("f_province");
const QString city = QStringLiteral("f_city");
const QString address = QStringLiteral("f_prj_address");
const QString floorArea = QStringLiteral("f_floor_area");
const QString jianzhu = QStringLiteral("f_jianzhu_danwei");
const QString shigong = QStringLiteral("f_shigong_danwei");
const QString jianli = QStringLiteral("f_jianli_danwei");
const QString fenbao = QStringLiteral("f_fenbao_danwei");
const QString begin = QStringLiteral("f_prj_begin");
const QString end = QStringLiteral("f_prj_end");
const QString memberCount = QStringLiteral("f_member_count");
} // namespace column

// Smaller differences of the floor area are rounding noise, not a change.
const float kFloorAreaTolerance = 1e-6f;

// Both helpers go through QString's std::string conversions, which use UTF-8.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

bool sameFloorArea(float before, float now)
{
    // The tolerance is absolute: from 16 upward the gap between neighbouring floats exceeds 1e-6,
    // so only equal values match there.
    return std::fabs(before - now) < kFloorAreaTolerance;
}

float floorAreaOf(const ostrel::IORMObejct& row)
{
    QVariant value;
    // A missing column reads as 0.0f, the same as a stored zero.
    return row.getValue(column::floorArea, value) ? value.toFloat() : 0.0f;
}

} // namespace

const char* ProjectInfoImpl::relativeTable() const
{
    return localtables::projects().name;
}

const QStringList& ProjectInfoImpl::primaryKeys() const
{
    return localtables::projects().keys;
}

const QStringList& ProjectInfoImpl::queryFields() const
{
    return localtables::projects().columns;
}

IDVNData* ProjectInfoImpl::restore() const
{
    // Only metaData() is copied into the new record; this object's member, milestone and calendar
    // lists are not assigned to it here.
    auto* copy = new BaseImpl<ProjectInfoImpl>();
    copy->rMetaData() = metaData();
    return copy;
}

void ProjectInfoImpl::setName(const QString& name)
{
    setValue(column::name, name);
}

QString ProjectInfoImpl::name() const
{
    return getValue_T<QString>(column::name, QString());
}

PackedDate ProjectInfoImpl::addTime() const
{
    // addTime has no setter in this file; only takeFields() writes the column, from the wire's
    // seconds.
    return packedDateColumn(*this, column::addTime);
}

QString ProjectInfoImpl::creatorUin() const
{
    return getValue_T<QString>(column::creatorUin, QString());
}

QString ProjectInfoImpl::projectId() const
{
    return getValue_T<QString>(column::projectId, QString());
}

void ProjectInfoImpl::addMember(const ProjectMember& member)
{
    // The list is kept apart from the member count column; appending here leaves memberCount()
    // unchanged.
    m_members.append(member);
}

void ProjectInfoImpl::clearMembers()
{
    m_members.clear();
}

void ProjectInfoImpl::members(QList<ProjectMember>& out) const
{
    // The whole list is copied out, replacing what out held.
    out = m_members;
}

int ProjectInfoImpl::memberCount() const
{
    return getValue_T<int>(column::memberCount, 0);
}

void ProjectInfoImpl::setMemberCount(int count)
{
    setValue(column::memberCount, count);
}

void ProjectInfoImpl::addMilestone(const ProjectMilestone& milestone)
{
    m_milestones.push_back(milestone);
}

void ProjectInfoImpl::clearMilestones()
{
    m_milestones.clear();
}

Iterator<ProjectMilestone>* ProjectInfoImpl::milestones()
{
    return new IteratorImpl<std::vector<ProjectMilestone>>(m_milestones);
}

void ProjectInfoImpl::addCalendar(const ProjectCalendarInfo& entry)
{
    m_calendars.push_back(entry);
}

void ProjectInfoImpl::clearCalendars()
{
    m_calendars.clear();
}

Iterator<ProjectCalendarInfo>* ProjectInfoImpl::calendars()
{
    return new IteratorImpl<std::vector<ProjectCalendarInfo>>(m_calendars);
}

int ProjectInfoImpl::prjType() const
{
    return getValue_T<int>(column::type, 0);
}

void ProjectInfoImpl::setPrjType(int type)
{
    setValue(column::type, type);
}

QString ProjectInfoImpl::province() const
{
    return getValue_T<QString>(column::province, QString());
}

void ProjectInfoImpl::setProvince(const QString& province)
{
    setValue(column::province, province);
}

QString ProjectInfoImpl::city() const
{
    return getValue_T<QString>(column::city, QString());
}

void ProjectInfoImpl::setCity(const QString& city)
{
    setValue(column::city, city);
}

QString ProjectInfoImpl::address() const
{
    return getValue_T<QString>(column::address, QString());
}

void ProjectInfoImpl::setAddress(const QString& address)
{
    setValue(column::address, address);
}

float ProjectInfoImpl::floorArea() const
{
    // Read through floorAreaOf(), so the getter and toPbExtra()'s snapshot read treat a missing
    // column alike.
    return floorAreaOf(*this);
}

void ProjectInfoImpl::setFloorArea(float area)
{
    setValue(column::floorArea, area);
}

QString ProjectInfoImpl::jianzhuDanwei() const
{
    return getValue_T<QString>(column::jianzhu, QString());
}

void ProjectInfoImpl::setJianzhuDanwei(const QString& unit)
{
    setValue(column::jianzhu, unit);
}

QString ProjectInfoImpl::shigongDanwei() const
{
    return getValue_T<QString>(column::shigong, QString());
}

void ProjectInfoImpl::setShigongDanwei(const QString& unit)
{
    setValue(column::shigong, unit);
}

QString ProjectInfoImpl::jianliDanwei() const
{
    return getValue_T<QString>(column::jianli, QString());
}

void ProjectInfoImpl::setJianliDanwei(const QString& unit)
{
    setValue(column::jianli, unit);
}

QString ProjectInfoImpl::fenbaoDanwei() const
{
    return getValue_T<QString>(column::fenbao, QString());
}

void ProjectInfoImpl::setFenbaoDanwei(const QString& unit)
{
    setValue(column::fenbao, unit);
}

PackedDate ProjectInfoImpl::prjBegin() const
{
    return packedDateColumn(*this, column::begin);
}

void ProjectInfoImpl::setPrjBegin(const PackedDate& date)
{
    setPackedDateColumn(*this, column::begin, date);
}

PackedDate ProjectInfoImpl::prjEnd() const
{
    return packedDateColumn(*this, column::end);
}

void ProjectInfoImpl::setPrjEnd(const PackedDate& date)
{
    setPackedDateColumn(*this, column::end, date);
}

IPlanInfo* ProjectInfoImpl::newPlan(const QString& creator, int planType, PackedDate begin, PackedDate end)
{
    // The new plan and tasks get this record's current projectId(), which is empty if the column
    // was never set.
    return createPlan(projectId(), creator, planType, begin, end);
}

IDVNPrjTask* ProjectInfoImpl::newTask()
{
    return newProjectTask(projectId());
}

IDVNPrjTask* ProjectInfoImpl::newTask(const QString& sponsor, const QString& desc)
{
    return newSponsoredTask(projectId(), sponsor, desc);
}

void ProjectInfoImpl::toPb(pb_req_t_project& request) const
{
    // Name, type, province, city, address and floor area are always written; the four unit names
    // and both dates only when the row holds their column, so an unset field stays absent from the
    // request.
    request.set_f_prj_name(utf8(name()));
    request.set_f_prj_type(prjType());
    request.set_f_province(utf8(getValueStrict_T<QString>(column::province)));
    request.set_f_city(utf8(getValueStrict_T<QString>(column::city)));
    request.set_f_prj_address(utf8(getValueStrict_T<QString>(column::address)));
    request.set_f_float_floor_area(floorArea());
    if (contains(column::jianzhu))
        request.set_f_jianzhu_danwei(utf8(getValueStrict_T<QString>(column::jianzhu)));
    if (contains(column::shigong))
        request.set_f_shigong_danwei(utf8(getValueStrict_T<QString>(column::shigong)));
    if (contains(column::jianli))
        request.set_f_jianli_danwei(utf8(getValueStrict_T<QString>(column::jianli)));
    if (contains(column::fenbao))
        request.set_f_fenbao_danwei(utf8(getValueStrict_T<QString>(column::fenbao)));
    if (contains(column::begin))
        request.set_f_prj_begin(qint32(prjBegin().toSeconds()));
    if (contains(column::end))
        request.set_f_prj_end(qint32(prjEnd().toSeconds()));
}

void ProjectInfoImpl::fromPb(const pb_prj_t_info& info)
{
    // whole=true also overwrites name, add time, id and floor area with the message's values,
    // including the field defaults when they are absent.
    takeFields(info, true);
}

void ProjectInfoImpl::takeCarriedFields(const pb_prj_t_info& info)
{
    // Only fields the message carries change the row; the rest keep their values.
    takeFields(info, false);
}

void ProjectInfoImpl::takeFields(const pb_prj_t_info& info, bool whole)
{
    // Only these four columns depend on whole; every other column is set only when its field is
    // present, even for fromPb().
    if (whole || info.has_f_prj_name())
        setName(fromUtf8(info.f_prj_name()));
    if (whole || info.has_f_add_time())
        setValue(column::addTime, PackedDate::intFromSeconds(uint(info.f_add_time())));
    if (whole || info.has_f_prj_id())
        setValue(column::projectId, fromUtf8(info.f_prj_id()));
    if (info.has_f_member_count())
        setValue(column::memberCount, int(info.f_member_count()));
    // Signed on the wire, but the unsigned user number (as members' ids are).
    if (info.has_f_creater_uin())
        setValue(column::creatorUin, uint(quint32(info.f_creater_uin())));
    if (info.has_f_prj_type())
        setValue(column::type, int(info.f_prj_type()));
    if (info.has_f_province())
        setValue(column::province, fromUtf8(info.f_province()));
    if (info.has_f_city())
        setValue(column::city, fromUtf8(info.f_city()));
    if (info.has_f_prj_address())
        setValue(column::address, fromUtf8(info.f_prj_address()));
    if (whole || info.has_f_float_floor_area())
        setFloorArea(info.f_float_floor_area());
    if (info.has_f_jianzhu_danwei())
        setValue(column::jianzhu, fromUtf8(info.f_jianzhu_danwei()));
    if (info.has_f_shigong_danwei())
        setValue(column::shigong, fromUtf8(info.f_shigong_danwei()));
    if (info.has_f_jianli_danwei())
        setValue(column::jianli, fromUtf8(info.f_jianli_danwei()));
    if (info.has_f_fenbao_danwei())
        setValue(column::fenbao, fromUtf8(info.f_fenbao_danwei()));
    if (info.has_f_prj_begin())
        setValue(column::begin, PackedDate::intFromSeconds(uint(info.f_prj_begin())));
    if (info.has_f_prj_end())
        setValue(column::end, PackedDate::intFromSeconds(uint(info.f_prj_end())));
}

bool ProjectInfoImpl::toPbExtra(IDVNData* snapshot, google::protobuf::Message& message)
{
    // Any other message type is refused with false, and nothing is written.
    auto* request = dynamic_cast<pb_req_t_project*>(&message);
    if (!request)
        return false;
    // A snapshot whose ormObject() is null counts the same as no snapshot.
    const ostrel::IORMObejct* before = snapshot ? snapshot->ormObject() : nullptr;
    bool written = false;

    // Without a snapshot every column counts as changed.
    const bool areaChanged = before ? !sameFloorArea(floorAreaOf(*before), floorArea()) : contains(column::floorArea);
    if (areaChanged) {
        request->set_f_float_floor_area(floorArea());
        written = true;
    }
    // Example: when the snapshot's begin equals prjBegin(), f_prj_begin stays unset; when they
    // differ, the new begin goes out in seconds.
    const bool beginChanged = before ? packedDateColumn(*before, column::begin) != prjBegin() : contains(column::begin);
    if (beginChanged) {
        request->set_f_prj_begin(qint32(prjBegin().toSeconds()));
        written = true;
    }
    const bool endChanged = before ? packedDateColumn(*before, column::end) != prjEnd() : contains(column::end);
    if (endChanged) {
        request->set_f_prj_end(qint32(prjEnd().toSeconds()));
        written = true;
    }
    // true when at least one of the three fields was set, so the caller can tell whether the
    // request carries anything.
    return written;
}

bool ProjectInfoImpl::sameColumnValue(const QString& column, const QVariant& before, const QVariant& now) const
{
    // Only the floor area uses the tolerance; every other column is compared by KXDataBaseImpl.
    if (column == column::floorArea)
        return sameFloorArea(before.toFloat(), now.toFloat());
    return KXDataBaseImpl::sameColumnValue(column, before, now);
}

namespace {

// The columns in the order ServerProjectRows sets them.
enum ProjectRowColumn {
    // Indices into the column list given in the ServerProjectRows constructor; reordering one
    // without the other writes values into the wrong columns.
    kName, kAddTime, kId, kMemberCount, kCreator, kProjectType, kProvince, kCity, kAddress, kFloorArea,
    kJianzhu, kShigong, kJianli, kFenbao, kProjectBegin, kProjectEnd
};

} // namespace

// The order of this list must match ProjectRowColumn.
ServerProjectRows::ServerProjectRows()
    : ServerRowWriter(localtables::projects().name,
                      {column::name, column::addTime, column::projectId, column::memberCount, column::creatorUin,
                       column::type, column::province, column::city, column::address, column::floorArea,
                       column::jianzhu, column::shigong, column::jianli, column::fenbao, column::begin,
                       column::end})
{
}

void ServerProjectRows::write(const pb_prj_t_info& info, ostrel::DBConnection* connection)
{
    // Each of the sixteen slots gets a value or null on every call before execute().
    setText(kName, info.f_prj_name());
    // The add time goes through packedDayOf() with m_clock, not through PackedDate::intFromSeconds
    // as in takeFields().
    slot(kAddTime).Set(packedDayOf(uint(info.f_add_time()), m_clock));
    setText(kId, info.f_prj_id());
    setIntOrNull(kMemberCount, info.has_f_member_count(), int(info.f_member_count()));
    // Signed on the wire, but the unsigned user number, as takeFields() keeps it.
    if (info.has_f_creater_uin())
        slot(kCreator).Set(static_cast<unsigned int>(quint32(info.f_creater_uin())));
    else
        slot(kCreator).SetNull();
    setIntOrNull(kProjectType, info.has_f_prj_type(), int(info.f_prj_type()));
    setTextOrNull(kProvince, info.has_f_province(), info.f_province());
    setTextOrNull(kCity, info.has_f_city(), info.f_city());
    setTextOrNull(kAddress, info.has_f_prj_address(), info.f_prj_address());
    // Like name, add time and id, the floor area is written even when the message lacks it, as the
    // field's default.
    slot(kFloorArea).Set(info.f_float_floor_area());
    setTextOrNull(kJianzhu, info.has_f_jianzhu_danwei(), info.f_jianzhu_danwei());
    setTextOrNull(kShigong, info.has_f_shigong_danwei(), info.f_shigong_danwei());
    setTextOrNull(kJianli, info.has_f_jianli_danwei(), info.f_jianli_danwei());
    setTextOrNull(kFenbao, info.has_f_fenbao_danwei(), info.f_fenbao_danwei());
    setIntOrNull(kProjectBegin, info.has_f_prj_begin(), packedDayOf(uint(info.f_prj_begin()), m_clock));
    setIntOrNull(kProjectEnd, info.has_f_prj_end(), packedDayOf(uint(info.f_prj_end()), m_clock));
    execute(connection);
}

IProjectInfo* newProjectRecord()
{
    return new BaseImpl<ProjectInfoImpl>();
}

IProjectInfo* projectFromSearchResult(const QJsonObject& result)
{
    IProjectInfo* project = newProjectRecord();
    // The id is set on the row directly, as it has no setter; a missing key gives an empty string
    // and missing numbers give 0.
    project->ormObject()->setValue(column::projectId, result.value(QLatin1String("fPrjId")).toString());
    project->setName(result.value(QLatin1String("fPrjName")).toString());
    project->setPrjType(result.value(QLatin1String("fPrjTypeId")).toInt());
    project->setCity(result.value(QLatin1String("fCity")).toString());
    project->setAddress(result.value(QLatin1String("fPrjAddress")).toString());
    project->setProvince(result.value(QLatin1String("fProvince")).toString());
    project->setJianzhuDanwei(result.value(QLatin1String("fJianZhuDanWei")).toString());
    project->setShigongDanwei(result.value(QLatin1String("fShiGongDanWei")).toString());
    project->setJianliDanwei(result.value(QLatin1String("fJianLiDanWei")).toString());
    project->setFenbaoDanwei(result.value(QLatin1String("fFenBaoDanWei")).toString());
    // Add time, creator, floor area and dates are not taken from the result and stay unset.
    project->setMemberCount(result.value(QLatin1String("fMemberCount")).toInt());
    return project;
}

bool projectsFromSearchReply(const QJsonObject& reply, QList<IProjectInfo*>& out)
{
    // Without a true success, out stays untouched and false is returned.
    if (!reply.value(QLatin1String("success")).toBool())
        return false;
    const QJsonObject data = reply.value(QLatin1String("data")).toObject();
    const QJsonArray projects = data.value(QLatin1String("projectList")).toArray();
    // The server's count is a hint only: never room for more than arrived.
    const int hint = std::clamp(data.value(QLatin1String("count")).toInt(), 0, int(projects.size()));
    // Appends, keeping whatever out already held.
    out.reserve(out.size() + hint);
    for (const QJsonValue& entry : projects)
        out.append(projectFromSearchResult(entry.toObject()));
    return true;
}

IProjectInfo* createNewProject(const QString& creatorUin)
{
    IProjectInfo* project = newProjectRecord();
    ostrel::IORMObejct& row = *project->ormObject();
    row.setValue(column::creatorUin, creatorUin);
    // QUuid::toString() gives the braced form, so the stored id includes the braces.
    row.setValue(column::projectId, QUuid::createUuid().toString());
    // Written with the project when it is stored, never read back.
    row.setValue(QStringLiteral("owner"), creatorUin);
    row.setValue(QStringLiteral("state"), 1);
    return project;
}

IProjectInfo* createProjectFromPb(const pb_prj_t_info& info)
{
    IProjectInfo* project = newProjectRecord();
    project->fromPb(info);
    return project;
}

void updateProjectFromPb(IProjectInfo* project, const pb_prj_t_info& info)
{
    // A record of any other implementation is left unchanged, with no signal to the caller.
    if (auto* record = dynamic_cast<ProjectInfoImpl*>(project))
        record->takeCarriedFields(info);
}
