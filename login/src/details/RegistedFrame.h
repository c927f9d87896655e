#pragma once

#include "DVNLoginGlobal.h"
#include "details/OToolTip.h"

#include <QFrame>

#include <memory>

class AccountProtoc;
class OLoginNameLineEdit;
class OPassWordLineEdit;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTimer;
class VQButton;

// The page of the registration dialog, for registering an account and for
// resetting a forgotten password: phone, SMS code (with its send button and
// countdown), the password twice and, for a registration, the agreement.
// The phone is checked with the account service while it is typed.
class DVNLOGIN_TEST_EXPORT RegistedFrame : public QFrame
{
    Q_OBJECT
public:
    explicit RegistedFrame(QWidget* parent);
    ~RegistedFrame() override;

    // true: registration; false: password reset.
    void setMode(bool registration);
    // The request the confirm button sends; the page owns it from now on and
    // drops the one before.
    void setRequest(AccountProtoc* request);
    void setPhone(const QString& phone);

    // The countdown's tick (1000 ms; tests shorten it).
    void setCountdownInterval(int ms);

public slots:
    void onConfirm();
    void sendCode();
    void startCodeWaitTimer();
    void updateTime();
    void textChanged(const QString& text);

private:
    void buildForm();
    void buildSendCodeRow();
    void showAgreement();
    int purpose() const;
    bool isRegistrationRequest() const;
    bool isResetRequest() const;
    void showError(const QString& text, QWidget* field);
    void showCodeError(const QString& text);
    void clearErrorMarks();
    void stopCountdown();
    void confirm();
    void send();

    OLoginNameLineEdit* m_phone = nullptr;
    QLineEdit* m_code = nullptr;
    OPassWordLineEdit* m_passwordEdit = nullptr;
    OPassWordLineEdit* m_passwordAgain = nullptr;
    QWidget* m_agreementRow = nullptr;
    QHBoxLayout* m_agreementLayout = nullptr;
    QCheckBox* m_agree = nullptr;
    QPushButton* m_agreementButton = nullptr;
    VQButton* m_confirm = nullptr;
    QHBoxLayout* m_codeLayout = nullptr;

    std::unique_ptr<AccountProtoc> m_request;
    OToolTip m_tip;
    QTimer* m_countdown;
    int m_counter = 0;
    QPushButton* m_sendCode = nullptr;
    QString m_sequenceId;
    bool m_registration = true;
    bool m_phoneRegistered = false;
    // Set while a send or a confirm waits for the services: a second press
    // meanwhile does nothing.
    bool m_busy = false;
};
