#include "details/UserInfoRequest.h"

namespace {
// Asks for the card, the friend list and the project list together.
constexpr int kCardFriendsAndProjects = 67;
} // namespace

UserInfoRequest::UserInfoRequest(const QString& phone) : ServerRequestBase(kCommand)
{
    pb_hxr_req_helper& helper = request();
    helper.addArgs_s(QStringLiteral("flag"));
    helper.addArgs_s(kCardFriendsAndProjects);
    helper.addArgs_s(QStringLiteral("fPhone"));
    helper.addArgs_s(phone);
}
