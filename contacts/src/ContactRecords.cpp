/*
 * Implements the address book's record classes over the row object, the move-only UserGroup
 * container and the conversions from backend entries. Each record class answers its table, primary
 * key and query columns from the shared lists below, and reads or writes its columns by name. A
 * missing column reads as an empty text or 0. Business cards and short user records share the
 * users table and its f_uin key, so both address the same row. The short record reaches it through
 * name, phone and uin, plus group_id. Factories and converters hand out new objects that the
 * caller releases.
 */
#include "details/ContactRecordImpls.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <utility>

namespace {

// Table descriptions, shared by every record of a class.
const QStringList kUserKeys{QStringLiteral("f_uin")};
// The card's eight columns; group_id is not among them, so a card never reads or writes a user's
// group.
const QStringList kCardFields{QStringLiteral("f_name"),     QStringLiteral("f_phone"),
                              QStringLiteral("f_uin"),      QStringLiteral("f_company"),
                              QStringLiteral("f_job_type"), QStringLiteral("f_province"),
                              QStringLiteral("f_city"),     QStringLiteral("f_company_type")};
const QStringList kSimpleUserFields{QStringLiteral("f_name"), QStringLiteral("f_phone"),
                                    QStringLiteral("group_id"), QStringLiteral("f_uin")};
const QStringList kGroupKeys{QStringLiteral("group_name")};
const QStringList kGroupFields{QStringLiteral("group_id"), QStringLiteral("group_name")};

const QString kName = QStringLiteral("f_name");
const QString kPhone = QStringLiteral("f_phone");
const QString kUin = QStringLiteral("f_uin");
const QString kCompany = QStringLiteral("f_company");
const QString kCompanyType = QStringLiteral("f_company_type");
const QString kJobType = QStringLiteral("f_job_type");
const QString kProvince = QStringLiteral("f_province");
const QString kCity = QStringLiteral("f_city");
const QString kGroupId = QStringLiteral("group_id");
const QString kState = QStringLiteral("state");
const QString kGroupName = QStringLiteral("group_name");

} // namespace

// ---- UserGroup

UserGroup::UserGroup(UserGroup&& other) noexcept
    : users(std::move(other.users)), extra(std::exchange(other.extra, nullptr))
{
    // A moved-from vector is only valid but unspecified; clearing it ensures the source's
    // destructor releases none of the users now owned here.
    other.users.clear();
}

UserGroup& UserGroup::operator=(UserGroup&& other) noexcept
{
    if (this != &other) {
        // The current users and extra move into old, which releases them when the block ends,
        // after the other's contents have been taken over.
        UserGroup old(std::move(*this));
        users = std::move(other.users);
        other.users.clear();
        extra = std::exchange(other.extra, nullptr);
    }
    return *this;
}

UserGroup::~UserGroup()
{
    // Releases extra and every non-null user, so each pointer must belong to this group alone, or
    // it would be released twice.
    if (extra)
        extra->release();
    for (SimpleUserInfo* user : users) {
        if (user)
            user->release();
    }
}

// ---- BusinessCardImpl

const char* BusinessCardImpl::relativeTable() const { return kUsersTable; }
const QStringList& BusinessCardImpl::primaryKeys() const { return kUserKeys; }
const QStringList& BusinessCardImpl::queryFields() const { return kCardFields; }

QString BusinessCardImpl::name() const { return getValue_T<QString>(kName, QString()); }
void BusinessCardImpl::setName(const QString& value) { setValue_T(kName, value); }
QString BusinessCardImpl::company() const { return getValue_T<QString>(kCompany, QString()); }
void BusinessCardImpl::setCompany(const QString& value) { setValue_T(kCompany, value); }
QString BusinessCardImpl::companyType() const { return getValue_T<QString>(kCompanyType, QString()); }
void BusinessCardImpl::setCompanyType(const QString& value) { setValue_T(kCompanyType, value); }
QString BusinessCardImpl::jobType() const { return getValue_T<QString>(kJobType, QString()); }
void BusinessCardImpl::setJobType(const QString& value) { setValue_T(kJobType, value); }
QString BusinessCardImpl::phone() const { return getValue_T<QString>(kPhone, QString()); }
void BusinessCardImpl::setPhone(const QString& value) { setValue_T(kPhone, value); }
QString BusinessCardImpl::province() const { return getValue_T<QString>(kProvince, QString()); }
void BusinessCardImpl::setProvince(const QString& value) { setValue_T(kProvince, value); }
QString BusinessCardImpl::city() const { return getValue_T<QString>(kCity, QString()); }
void BusinessCardImpl::setCity(const QString& value) { setValue_T(kCity, value); }
QString BusinessCardImpl::uin() const { return getValue_T<QString>(kUin, QString()); }
void BusinessCardImpl::setUin(const QString& value) { setValue_T(kUin, value); }

void BusinessCardImpl::fromPb(const pb_user_t_info& info)
{
    // The uin is unsigned on the wire: its decimal text keeps every digit.
    setUin(QString::number(info.f_uin()));
    // Text fields are decoded as UTF-8 from the message's strings.
    setProvince(QString::fromStdString(info.f_province()));
    setCity(QString::fromStdString(info.f_city()));
    setPhone(QString::fromStdString(info.f_phone()));
    setName(QString::fromStdString(info.f_name()));
    setCompanyType(QString::fromStdString(info.f_company_type()));
    setCompany(QString::fromStdString(info.f_company()));
    setJobType(QString::fromStdString(info.f_job_type()));
}

// ---- SimpleUserInfoImpl

SimpleUserInfoImpl::SimpleUserInfoImpl(int userKind) : m_userKind(userKind) {}

const char* SimpleUserInfoImpl::relativeTable() const { return kUsersTable; }
const QStringList& SimpleUserInfoImpl::primaryKeys() const { return kUserKeys; }
const QStringList& SimpleUserInfoImpl::queryFields() const { return kSimpleUserFields; }

QString SimpleUserInfoImpl::name() const { return getValue_T<QString>(kName, QString()); }
void SimpleUserInfoImpl::setName(const QString& value) { setValue_T(kName, value); }
int SimpleUserInfoImpl::groupId() const { return getValue_T<int>(kGroupId, 0); }
void SimpleUserInfoImpl::setGroupId(int value) { setValue_T(kGroupId, value); }
void SimpleUserInfoImpl::setPhone(const QString& value) { setValue_T(kPhone, value); }
QString SimpleUserInfoImpl::phone() const { return getValue_T<QString>(kPhone, QString()); }
// state is not among the query fields; unless the column map got it another way, it reads 0.
int SimpleUserInfoImpl::state() const { return getValue_T<int>(kState, 0); }
QString SimpleUserInfoImpl::uin() const { return getValue_T<QString>(kUin, QString()); }
void SimpleUserInfoImpl::setUin(const QString& value) { setValue_T(kUin, value); }
int SimpleUserInfoImpl::userKind() const { return m_userKind; }

SimpleUserInfo* SimpleUserInfoImpl::clone() const
{
    // The copy gets the column map and the kind but no snapshot, so its toChangedPb() counts every
    // column as changed.
    auto* copy = new BaseImpl<SimpleUserInfoImpl>(m_userKind);
    copy->rMetaData() = metaData();
    return copy;
}

void SimpleUserInfoImpl::toPb(pb_req_t_user& user) const
{
    // Text that is not a number, or does not fit 32 bits, gives 0.
    user.set_f_uin(uin().toUInt());
    // Name and phone go out as UTF-8; group id and state are not sent.
    user.set_f_name(name().toStdString());
    user.set_f_phone(phone().toStdString());
}

// ---- UserGroupImpl

const char* UserGroupImpl::relativeTable() const { return kGroupsTable; }
// Keyed by name, so a record with only group_name set is enough to address its row, as
// GroupStorage::delGroup() relies on.
const QStringList& UserGroupImpl::primaryKeys() const { return kGroupKeys; }
const QStringList& UserGroupImpl::queryFields() const { return kGroupFields; }

int UserGroupImpl::groupId() const { return getValue_T<int>(kGroupId, 0); }
QString UserGroupImpl::groupName() const { return getValue_T<QString>(kGroupName, QString()); }
void UserGroupImpl::setGroupName(const QString& value) { setValue_T(kGroupName, value); }

// ---- conversions from backend entries

SimpleUserInfo* simpleUserFromFriend(const pb_user_t_friend& entry)
{
    auto* user = new BaseImpl<SimpleUserInfoImpl>();
    // The qualified call names the row object's generic conversion from a message into columns.
    user->ostrel::ORMObejctBase::fromPb(entry);
    return user;
}

SimpleUserInfo* simpleUserFromRecommendation(const pb_user_t_recommend_friend& entry)
{
    // Kind 1 marks a user made from a recommendation. Only uin and name are set, so phone() reads
    // empty and groupId() reads 0; a uin of 123 becomes the text "123".
    auto* user = new BaseImpl<SimpleUserInfoImpl>(1);
    user->setUin(QString::number(entry.f_uin()));
    user->setName(QString::fromStdString(entry.f_name()));
    return user;
}

// ---- factories

IBusinessCard* createBusinessCard()
{
    return new BaseImpl<BusinessCardImpl>();
}

SimpleUserInfo* createSimpleUserInfo()
{
    return new BaseImpl<SimpleUserInfoImpl>();
}

SimpleUserInfo* createSimpleUserInfo(const QString& name, const QString& uin, int groupId)
{
    auto* user = new BaseImpl<SimpleUserInfoImpl>();
    user->setName(name);
    user->setUin(uin);
    user->setGroupId(groupId);
    return user;
}
