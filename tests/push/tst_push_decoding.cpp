// The group kinds of answers that carry no group id of a batch, the
// related-to-me group id of a user, and commands nobody decodes.
#include "BackendCommands.h"
#include "PushTestSupport.h"
#include "details/MessageContextDecoder.h"
#include "details/RelatedToMeImpl.h"

#include <gtest/gtest.h>

namespace {

struct Decoded
{
    bool known;
    int type;
};

// Wraps the command and serialized message as a NetResponse and runs the decoder on it; type stays
// 0 if the decoder never sets it.
Decoded decode(int cmd, const pb_clt_t_user& message)
{
    __HXRNetArg arg;
    arg.cmd = cmd;
    arg.data = pushtest::bytesOf(message);
    NetResponse response;
    response.fromNetArgs(arg);
    int type = 0;
    const bool known = MessageContextDecoder().decode(response, type);
    return {known, type};
}

TEST(PushDecoding, GroupInformationIsRelatedToMeForGroupTypeFourOnly)
{
    struct Case
    {
        int groupType;
        int expected;
    };
    // Group type 4 maps to PushRelatedToMe, while types 3 and 0 both map to PushProjectFeed.
    for (const Case& one : {Case{4, PushRelatedToMe}, Case{3, PushProjectFeed}, Case{0, PushProjectFeed}}) {
        const Decoded decoded = decode(CmdRelatedGroup, pushtest::groupDetails(QStringLiteral("g"), one.groupType));
        EXPECT_TRUE(decoded.known) << one.groupType;
        EXPECT_EQ(decoded.type, one.expected) << one.groupType;
    }
    // No group description at all reads as type 0.
    EXPECT_EQ(decode(CmdRelatedGroup, pb_clt_t_user()).type, PushProjectFeed);
}

TEST(PushDecoding, ACommandWithoutDecoderIsDroppedAndLogged)
{
    pushtest::LogCapture log;
    // CmdProjectGroups has no decoder, so decode returns false, leaves type at 0 and logs exactly
    // one line.
    const Decoded decoded = decode(CmdProjectGroups, pushtest::projectGroups({QStringLiteral("42_77")}));
    EXPECT_FALSE(decoded.known);
    EXPECT_EQ(decoded.type, 0);
    EXPECT_EQ(log.count(QStringLiteral("decode failed , cann't find cmd , cmd is %1").arg(CmdProjectGroups)), 1)
        << log.captured().join('\n').toStdString();
}

TEST(PushDecoding, RelatedToMeGroupPutsTheSmallerNumberFirst)
{
    // The smaller number comes first: 9999 gives "9999_10000" and 10001 gives "10000_10001". A
    // value above 32 bits still counts as larger than 10000. A text id and an empty one count as 0
    // but keep their own text, as in "abc_10000" and "_10000".
    const std::pair<const char*, const char*> cases[] = {
        {"9999", "9999_10000"},
        {"10001", "10000_10001"},
        {"10000", "10000_10000"},
        {"4294967296", "10000_4294967296"},
        {"abc", "abc_10000"},  // no number: counts as 0
        {"", "_10000"},
    };
    for (const auto& one : cases)
        EXPECT_EQ(RelatedToMeImpl::groupIdOf(QString::fromLatin1(one.first)), QString::fromLatin1(one.second)) << one.first;
}

} // namespace
