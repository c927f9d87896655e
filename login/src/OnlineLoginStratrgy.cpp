#include "details/LoginStrategy.h"

#include "details/AccountClient.h"
#include "details/AccountProtoc.h"
#include "details/LoginText.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <memory>

namespace {

// The largest integer a JSON number carries exactly.
constexpr double kLargestExactId = 9007199254740992.0;

// The user id of a reply: a positive whole number, 0 when there is none.
qint64 replyUserId(const QJsonValue& value)
{
    const double number = value.toDouble(0);
    if (!(number >= 1 && number <= kLargestExactId) || std::floor(number) != number)
        return 0;
    return qint64(number);
}

} // namespace

bool OnlineLoginStratrgy::login(const QString& name, const QString& password, LoginIdentity* identity,
                                QString* error)
{
    std::unique_ptr<AccountProtoc> request(createAccountRequest(AccountSignIn));
    request->setLoginName(name);
    request->setPassword(password);
    const QJsonObject reply = AccountClient::instance()->post(request.get());

    const bool accepted = reply.value(QStringLiteral("success")).toBool(false);
    const qint64 userId = replyUserId(reply.value(QStringLiteral("uid")));
    if (accepted && userId > 0) {
        identity->userId = QString::number(userId);
        identity->loginName = name;
        return true;
    }
    // An acceptance without a user id cannot be signed in with; it reads like
    // a reply that never came.
    const int code = accepted ? 0 : reply.value(QStringLiteral("code")).toInt(0);
    *error = code == 0 ? localText("由于网络原因登录失败，请检查网络后再试") : localText("用户名或密码错误");
    return false;
}
