#pragma once

#include "ContactBookGlobal.h"
#include "ContactRecords.h"

class pb_user_t_friend;
class pb_user_t_recommend_friend;

// The address book's tables in the user's database.
inline constexpr char kUsersTable[] = "tb_users";
inline constexpr char kGroupsTable[] = "tb_user_group";

// Record classes behind the address book's interfaces. Factories create them
// wrapped in BaseImpl<>.

class CONTACTBOOK_TEST_EXPORT BusinessCardImpl : public KXDataBaseImpl<IBusinessCard>
{
public:
    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;

    QString name() const override;
    void setName(const QString& value) override;
    QString company() const override;
    void setCompany(const QString& value) override;
    QString companyType() const override;
    void setCompanyType(const QString& value) override;
    QString jobType() const override;
    void setJobType(const QString& value) override;
    QString phone() const override;
    void setPhone(const QString& value) override;
    QString province() const override;
    void setProvince(const QString& value) override;
    QString city() const override;
    void setCity(const QString& value) override;
    QString uin() const override;
    void setUin(const QString& value) override;
    void fromPb(const pb_user_t_info& info) override;
};

class CONTACTBOOK_TEST_EXPORT SimpleUserInfoImpl : public KXDataBaseImpl<SimpleUserInfo>
{
public:
    explicit SimpleUserInfoImpl(int userKind = 0);

    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;

    QString name() const override;
    void setName(const QString& value) override;
    int groupId() const override;
    void setGroupId(int value) override;
    void setPhone(const QString& value) override;
    QString phone() const override;
    int state() const override;
    QString uin() const override;
    void setUin(const QString& value) override;
    int userKind() const override;
    SimpleUserInfo* clone() const override;
    void toPb(pb_req_t_user& user) const override;

private:
    int m_userKind;
};

class CONTACTBOOK_TEST_EXPORT UserGroupImpl : public KXDataBaseImpl<IUserGroup>
{
public:
    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;

    int groupId() const override;
    QString groupName() const override;
    void setGroupName(const QString& value) override;
};

// A friend entry of the backend becomes a user record by the field-name copy:
// every set field lands under its own name ("f_uin" as an unsigned number).
CONTACTBOOK_TEST_EXPORT SimpleUserInfo* simpleUserFromFriend(const pb_user_t_friend& entry);
// A recommended user becomes a record of kind 1 with its uin and name.
CONTACTBOOK_TEST_EXPORT SimpleUserInfo* simpleUserFromRecommendation(const pb_user_t_recommend_friend& entry);
