/*
 * Phone and SMS checks against the account service through the shared AccountClient. checkPhone
 * reads the v1 reply. sendSms and verifySms share one v2 endpoint, told apart by the "act"
 * parameter, and return the service's error code, where anything other than 0 is a failure that
 * get_V2 logs.
 */
#include "details/AccountRequests.h"

#include "details/AccountClient.h"
#include "details/LoginSettings.h"
#include "details/LoginText.h"

#include "RequestParams.h"

namespace {

const QString kSmsPath = QStringLiteral("api/sms/verify_smscode.php");

// Both SMS calls start with the same four parameters.
void putSmsHead(RequestParams& params, const QString& phone, int purpose, const char* act)
{
    params.put(QStringLiteral("phone"), phone);
    params.put(QStringLiteral("type"), purpose);
    params.put(QStringLiteral("app_id"), LoginSettings::smsAppId());
    params.put(QStringLiteral("act"), QString::fromLatin1(act));
}

} // namespace

bool checkPhone(const QString& phone, bool* registered, QString& message)
{
    const AccountReply reply =
        AccountClient::instance()->get(QStringLiteral("account/checkPhone/"), QStringList{phone});
    *registered = reply.success;
    // -9999 is fromJson's default when the reply carries no code, and it is treated here as a
    // network failure. Any other nonzero code means a bad number; code 0 leaves message untouched.
    if (!reply.success) {
        if (reply.code == -9999)
            message = localText("网络异常，请检查网络后再试！");
        else if (reply.code != 0)
            message = localText("手机号输入有误，请检查后再试");
    }
    // Returns the same value just written through registered, which must not be null.
    return *registered;
}

int sendSms(const QString& phone, int purpose, QString& sequenceId)
{
    RequestParams params;
    putSmsHead(params, phone, purpose, "sendSms");
    const AccountReplyV2 reply = AccountClient::instance()->get_V2(kSmsPath, params);
    // Going through QVariant turns seq_id into a string whether it arrives as a number or as text;
    // it is empty when missing.
    sequenceId = reply.content.value(QStringLiteral("seq_id")).toVariant().toString();
    return reply.error;
}

int verifySms(const QString& phone, int purpose, const QString& code, const QString& sequenceId)
{
    RequestParams params;
    putSmsHead(params, phone, purpose, "verifySms");
    // The seq_id that sendSms returned ties this check to that message.
    params.put(QStringLiteral("seq_id"), sequenceId);
    params.put(QStringLiteral("verifycode"), code);
    return AccountClient::instance()->get_V2(kSmsPath, params).error;
}
