#pragma once

#include "details/LoginIdentity.h"
#include "details/OToolTip.h"

#include "BraskSettings.h"

#include <QFrame>
#include <QPointer>

class ComboxItemValueWidget;
class OCheckBox;
class OLabel;
class OPassWordLineEdit;
class QPushButton;
class QTimer;
class SyncActionController;
class VQButton;
namespace ostrel {
struct UserDatabaseState;
}

// The page of the login dialog: the login name (a phone number, also listing
// the logins saved on this machine), the password, "remember password" and
// "sign in automatically", and the buttons for signing in, registering and
// resetting a password. A successful attempt saves the login and runs the
// first synchronisation; the run then ends with closeMainDialog.
class OLoginWidget : public QFrame
{
    Q_OBJECT
public:
    explicit OLoginWidget(QWidget* parent);
    // Stops a first synchronisation still running and closes the user data it
    // opened.
    ~OLoginWidget() override;

    void setLoginName(const QString& name);
    void setPassword(const QString& password);
    LoginIdentity identity() const { return m_identity; }

signals:
    void closeMainDialog();
    void loginFail();

public slots:
    void onLoginOn();
    void onForgetRequest();
    void onRegisteredRequest();
    void setCurrentItem(int index);
    void textChanged(const QString& text);
    void onTextChanged(const QString& text);
    void onLoginCancel();
    void syncCompelete(int progress);
    void onLoginning();
    void checkBoxRememberStateChanged(int state);
    void checkBoxAutoLoginOnStateChanged(int state);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void fillSavedLogins();
    // Puts the keyboard on what the user fills in next: the first empty
    // field, or the sign-in button when both are filled.
    void focusNextInput();
    void stopAnimation();
    void finishAttempt();
    void saveLogin(const QString& name, const QString& password);
    // Makes the user's database ready on a thread of its own, then opens the
    // user's data and runs the first synchronisation (openUserData).
    void firstSync(const QString& userId, const QString& loginName);
    void openUserData(const QString& userId, const QString& loginName, const ostrel::UserDatabaseState& state);
    bool initializeUserData(const QString& userId);
    void closeUserData();

    ComboxItemValueWidget* m_nameBox = nullptr;
    OPassWordLineEdit* m_password = nullptr;
    OLabel* m_forgetLabel = nullptr;
    OCheckBox* m_remember = nullptr;
    OCheckBox* m_autoLogin = nullptr;
    OCheckBox* m_offline = nullptr;
    VQButton* m_register = nullptr;
    VQButton* m_signIn = nullptr;
    QPushButton* m_forgetButton = nullptr;

    LoginIdentity m_identity;
    BraskSettings m_settings;
    QTimer* m_timer;
    bool m_cancelRequested = false;
    int m_animationStep = 0;
    bool m_autoLoginBlocked = false;
    OToolTip m_tip;
    QPointer<SyncActionController> m_syncController;
    // Where the keyboard was when the running attempt started.
    QPointer<QWidget> m_focusBeforeAttempt;
};
