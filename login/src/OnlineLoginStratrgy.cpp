/*
 * Signs in against the account server with one blocking post of a sign-in request. On acceptance
 * the reply's numeric user id becomes the identity's text id.
 */
#include "details/LoginStrategy.h"

#include "details/AccountClient.h"
#include "details/AccountProtoc.h"
#include "details/AccountReplies.h"
#include "details/LoginText.h"

#include <memory>

bool OnlineLoginStratrgy::login(const QString& name, const QString& password, LoginIdentity* identity,
                                QString* error)
{
    // The request lives only for this call and is deleted on both return paths.
    std::unique_ptr<AccountProtoc> request(createAccountRequest(AccountSignIn));
    request->setLoginName(name);
    request->setPassword(password);
    const SignInReply reply = SignInReply::fromJson(AccountClient::instance()->post(request.get()));
    if (reply.accepted) {
        identity->userId = QString::number(reply.userId);
        identity->loginName = name;
        return true;
    }
    // Code 0 is shown as a network failure, and any other code as a wrong name or password.
    const int code = reply.code;
    *error = code == 0 ? localText("由于网络原因登录失败，请检查网络后再试") : localText("用户名或密码错误");
    return false;
}
