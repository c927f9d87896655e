// Member list entries from address-book contacts, and as project members.
#include "MemberItem.h"

#include "ContactRecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Deleter for the unique_ptr, so the contact is given back through its own release() and not
// through delete, also when an assertion ends the test early.
struct Releaser
{
    void operator()(SimpleUserInfo* user) const { user->release(); }
};

TEST(MemberItem, AContactBecomesAnEntryAndTheEntryAProjectMember)
{
    std::unique_ptr<SimpleUserInfo, Releaser> contact(createSimpleUserInfo(QStringLiteral("张三"), QStringLiteral("3000000001"), 5));
    contact->setPhone(QStringLiteral("13800000000"));

    MemberItem entry;
    EXPECT_EQ(entry.job, QStringLiteral("其他"));
    EXPECT_EQ(entry.groupId, 1);
    EXPECT_EQ(entry.state, 1);
    EXPECT_EQ(entry.recommend, 0);

    // fromSimpleUserInfo takes id, name, phone, group, state and user kind from the contact, and
    // the group becomes 5, the third argument of createSimpleUserInfo. It leaves job at its
    // default, so a real job has to be set before converting.
    entry.fromSimpleUserInfo(contact.get());
    EXPECT_EQ(entry.userId, QStringLiteral("3000000001"));
    EXPECT_EQ(entry.name, QStringLiteral("张三"));
    EXPECT_EQ(entry.phone, QStringLiteral("13800000000"));
    EXPECT_EQ(entry.groupId, 5);
    EXPECT_EQ(entry.state, contact->state());
    EXPECT_EQ(entry.recommend, contact->userKind());
    EXPECT_EQ(entry.job, QStringLiteral("其他")) << "the job is not the contact's";

    // Phone and job stand in the other order in the two records.
    entry.job = QStringLiteral("安全员");
    // toProjectMember carries userId over as uin and job as jobType; name and phone keep their own
    // names.
    const ProjectMember member = entry.toProjectMember();
    EXPECT_EQ(member.uin, QStringLiteral("3000000001"));
    EXPECT_EQ(member.name, QStringLiteral("张三"));
    EXPECT_EQ(member.phone, QStringLiteral("13800000000"));
    EXPECT_EQ(member.jobType, QStringLiteral("安全员"));
}

} // namespace
