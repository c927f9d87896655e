/*
 * Copies a contact record into a member item and turns the item into a ProjectMember. Only the id,
 * name, phone and job reach the ProjectMember; the group, state and recommend values stay in the
 * item.
 */
#include "MemberItem.h"

#include "ContactRecords.h"

void MemberItem::fromSimpleUserInfo(const SimpleUserInfo* contact)
{
    userId = contact->uin();
    name = contact->name();
    phone = contact->phone();
    groupId = contact->groupId();
    state = contact->state();
    recommend = contact->userKind();
}

ProjectMember MemberItem::toProjectMember() const
{
    ProjectMember member;
    member.uin = userId;
    member.name = name;
    member.phone = phone;
    member.jobType = job;
    return member;
}
