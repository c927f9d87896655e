// The address book before any sign-in. It is one for the whole process and a
// sign-out keeps what it holds in memory, so this is the only test of its
// program: after any other test the address book would have been opened.
#include "ContactBook.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

TEST(ContactBookUnopened, BeforeInitializeNothingIsThere)
{
    EXPECT_EQ(ContactBook::defaultGroupId(), 0);
    EXPECT_EQ(ContactBook::currentUserInfo(), nullptr);
    EXPECT_EQ(ContactBook::getUserInfo(QStringLiteral("1")), nullptr);
    EXPECT_FALSE(ContactBook::userExist(QStringLiteral("1")));
    EXPECT_EQ(ContactBook::enumGroups(), nullptr);
    EXPECT_EQ(ContactBook::enumSimpleUsers(), nullptr);
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("g")), 1);
    Owned<SimpleUserInfo> user(createSimpleUserInfo());
    user->setUin(QStringLiteral("1"));
    EXPECT_EQ(ContactBook::addUser(*user), 1);
    Owned<IBusinessCard> card(createBusinessCard());
    EXPECT_FALSE(ContactBook::save(card.get()));
    ContactBook::unInitilize();
}

} // namespace
