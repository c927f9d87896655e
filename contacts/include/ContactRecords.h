#pragma once

#include "ContactBookGlobal.h"
#include "IDVNData.h"

#include <QString>

#include <vector>

class pb_user_t_info;
class pb_req_t_user;

// A user's business card: a row of "tb_users". Texts throughout; the uin is the
// user's number as decimal text.
class CONTACTBOOK_EXPORT IBusinessCard : public IDVNData
{
public:
    virtual QString name() const = 0;
    virtual void setName(const QString& value) = 0;
    virtual QString company() const = 0;
    virtual void setCompany(const QString& value) = 0;
    virtual QString companyType() const = 0;
    virtual void setCompanyType(const QString& value) = 0;
    virtual QString jobType() const = 0;
    virtual void setJobType(const QString& value) = 0;
    virtual QString phone() const = 0;
    virtual void setPhone(const QString& value) = 0;
    virtual QString province() const = 0;
    virtual void setProvince(const QString& value) = 0;
    virtual QString city() const = 0;
    virtual void setCity(const QString& value) = 0;
    virtual QString uin() const = 0;
    virtual void setUin(const QString& value) = 0;
    // Fills the card from a user profile of the backend.
    virtual void fromPb(const pb_user_t_info& info) = 0;
};

// The short record of a user: a row of "tb_users" (name, phone, group, uin).
class CONTACTBOOK_EXPORT SimpleUserInfo : public IDVNData
{
public:
    virtual QString name() const = 0;
    virtual void setName(const QString& value) = 0;
    virtual int groupId() const = 0;
    virtual void setGroupId(int value) = 0;
    virtual void setPhone(const QString& value) = 0;
    virtual QString phone() const = 0;
    virtual int state() const = 0;
    virtual QString uin() const = 0;
    virtual void setUin(const QString& value) = 0;
    // 0 for an ordinary user, 1 for one made from a recommended-friend entry.
    virtual int userKind() const = 0;
    // A copy of the columns and the kind; the caller releases it.
    virtual SimpleUserInfo* clone() const = 0;
    // Writes uin, name and phone into a person of a request.
    virtual void toPb(pb_req_t_user& user) const = 0;
};

// A local contact group: a row of "tb_user_group", keyed by its name.
class CONTACTBOOK_EXPORT IUserGroup : public IDVNData
{
public:
    virtual int groupId() const = 0;
    virtual QString groupName() const = 0;
    virtual void setGroupName(const QString& value) = 0;
};

// A list of users handed out by value through Iterator<UserGroup>. It owns the
// users (and the optional extra object) and releases them when destroyed.
struct CONTACTBOOK_EXPORT UserGroup
{
    UserGroup() = default;
    UserGroup(UserGroup&& other) noexcept;
    UserGroup& operator=(UserGroup&& other) noexcept;
    UserGroup(const UserGroup&) = delete;
    UserGroup& operator=(const UserGroup&) = delete;
    ~UserGroup();

    std::vector<SimpleUserInfo*> users;
    IBase* extra = nullptr;
};

// Factories; the caller releases the record with release().
CONTACTBOOK_EXPORT IBusinessCard* createBusinessCard();
CONTACTBOOK_EXPORT SimpleUserInfo* createSimpleUserInfo();
// A record with the name, the uin and the group id set (the phone stays empty).
CONTACTBOOK_EXPORT SimpleUserInfo* createSimpleUserInfo(const QString& name, const QString& uin, int groupId);
