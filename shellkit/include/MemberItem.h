#pragma once

#include "ProjectValues.h"

#include <QString>

class SimpleUserInfo;

// One entry of the member lists of the project pages.
struct MemberItem
{
    QString userId;
    QString name;
    QString job = QStringLiteral("其他");
    QString phone;
    int groupId = 1;
    int state = 1;
    int recommend = 0; // 1 for an entry made from a friend recommendation

    // Takes the contact's id, name, phone, group, state and recommendation
    // flag; the job stays as it is.
    void fromSimpleUserInfo(const SimpleUserInfo* contact);
    // The entry as a project member: id, name, phone, and the job as its job type.
    ProjectMember toProjectMember() const;
};
