#pragma once

#include "DVNLoginGlobal.h"
#include "details/LoginIdentity.h"

#include <QObject>
#include <QString>

class AccountProtoc;
class OLoginWidget;
class QTimer;
class RegistedFrame;
class VQStaticDialog;

// One sign-in run's windows: the login dialog with the login page and the
// registration dialog with the registration and password-reset page, one of
// them shown at a time. What happens on them ends the run through one of
// acceptSignal (signed in), loginFail (the user's data could not be opened)
// and closeSignal (a dialog was closed).
class DVNLOGIN_TEST_EXPORT OLoginMainDialog : public QObject
{
    Q_OBJECT
public:
    OLoginMainDialog();
    ~OLoginMainDialog() override;

    LoginIdentity userInfo() const;

    // 1: registration, 0: password reset.
    void showRegistPage(int mode);
    // Back to the login dialog with the phone filled in; with signIn also the
    // password, and the sign-in starts at once.
    void backToLoginWith(const QString& phone, const QString& password, bool signIn);
    // The registration page takes the request over.
    void setRegistRequest(AccountProtoc* request);
    void setRegistPhone(const QString& phone);
    void setRegistTitle(const QString& title);

    VQStaticDialog* loginDialog() const { return m_loginDialog; }
    VQStaticDialog* registDialog() const { return m_registDialog; }
    bool isBringingToTop() const;

signals:
    void acceptSignal();
    void closeSignal();
    void loginFail();

public slots:
    void backToLogin();
    void saveUserInfo();
    void bringWindowToTop();

private:
    OLoginWidget* m_loginPage = nullptr;
    RegistedFrame* m_registPage = nullptr;
    VQStaticDialog* m_loginDialog = nullptr;
    VQStaticDialog* m_registDialog = nullptr;
    QTimer* m_topTimer = nullptr;
    int m_topTicks = 0;
};
