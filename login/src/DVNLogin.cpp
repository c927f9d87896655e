/*
 * Implements the exported login entry points. DVN_LoginIn runs the login dialog in a local event
 * loop and maps its three outcome signals to 0, 1 or 2. DVN_LoginOut makes a one-off account
 * client for the logout call. pullLastedConifg fetches the remote configuration and replaces the
 * local file in a single step.
 */
#include "DVNLogin.h"

#include "details/AccountClient.h"
#include "details/LoginLog.h"
#include "details/LoginSettings.h"
#include "details/OLoginMainDialog.h"
#include "details/OShowRightWidgetControler.h"

#include "ClientConfig.h"
#include "DVNHttp.h"
#include "UtilInfoRequest.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QSaveFile>

#include <memory>

int DVN_LoginIn(LoginUserInfo* info)
{
    auto dialog = std::make_unique<OLoginMainDialog>();
    // The controller gets a raw pointer to a dialog that is destroyed before this function
    // returns.
    OShowRightWidgetControler::instance().setDialog(dialog.get());

    // Stays 1 if the loop ends without any of the three signals.
    int result = 1;
    auto loop = std::make_unique<QEventLoop>();
    // The lambdas capture locals by reference, which holds only while loop->exec keeps this frame
    // alive.
    QObject::connect(dialog.get(), &OLoginMainDialog::acceptSignal, [&] {
        const LoginIdentity identity = dialog->userInfo();
        info->userId = identity.userId;
        info->loginName = identity.loginName;
        result = 0;
        loop->quit();
    });
    QObject::connect(dialog.get(), &OLoginMainDialog::loginFail, [&] {
        result = 1;
        loop->quit();
    });
    QObject::connect(dialog.get(), &OLoginMainDialog::closeSignal, [&] {
        result = 2;
        loop->quit();
    });
    loop->exec(QEventLoop::AllEvents);

    // The shared account client is freed once sign-in ends; a later call builds a new one.
    AccountClient::releaseInstance();
    loop.reset();
    dialog.reset();
    return result;
}

bool DVN_LoginOut(const QString& userId, QString* errorText)
{
    // A local client rather than the shared instance, so sign-out neither creates nor keeps the
    // shared one; it still loads the server configuration.
    AccountClient client;
    const AccountReply reply = client.get(QStringLiteral("account/logout"), {userId, QStringLiteral("4")});
    // On failure, errorText is written only when the caller passed one.
    if (!reply.success) {
        if (errorText)
            *errorText = reply.msg;
        qCDebug(lcLogin).noquote() << "login out failed , code : " << reply.code << ",msg:" << reply.msg;
    }
    return reply.success;
}

bool pullLastedConifg(const QString& userId)
{
    // Set before the request object is built, so its parameters carry this user.
    UtilInfoRequest::setUserId(userId);
    const UtilInfoRequest common;
    DVNHttp http;
    const QByteArray body = http.get(LoginSettings::configUrl(), common.params());
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // An empty or non-JSON body leaves the existing file untouched.
    if (document.isNull()) {
        qCDebug(lcLogin).noquote() << "pullGlobalConfig failed , response " << body;
        return false;
    }
    // Written aside and renamed into place: a reader never meets half a file,
    // and a failed write leaves the old configuration.
    QSaveFile file(configDirPath() + QStringLiteral("kexon"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(document.toJson(QJsonDocument::Indented));
    return file.commit();
}
