/*
 * Implements one page for both account registration and password reset, set by setMode and by the
 * request the caller gives it. Every phone edit re-checks the number with the server. A send
 * button inside the code field mails an SMS code and then counts down before it can resend.
 * Confirm checks the fields in a fixed order, verifies the code, and posts the request. Success
 * returns to the login window, signing in at once after registration.
 */
#include "details/RegistedFrame.h"

#include "details/AccountClient.h"
#include "details/AccountProtoc.h"
#include "details/AccountRequests.h"
#include "details/InputRules.h"
#include "details/LoginLog.h"
#include "details/LoginText.h"
#include "details/OLoginMainDialog.h"
#include "details/OLoginNameLineEdit.h"
#include "details/OPassWordLineEdit.h"
#include "details/OShowRightWidgetControler.h"
#include "details/PlacedWidget.h"
#include "details/UserAgreementView.h"

#include "LocalEventReport.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QTimer>

namespace {

// Counted in ticks of m_countdown. Example: starting at 60, the button shows 59s on the first tick
// and 0s on the sixtieth, and the sixty-first tick frees it.
constexpr int kCountdownStart = 60;

// Marks the page busy for one send or confirm.
class BusyScope
{
public:
    // The flag is set on entry and cleared on every exit from send or confirm, including early
    // returns.
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

// Weight 75 is bold on Qt's 0 to 99 weight scale.
QFont formFont(bool bold = false)
{
    QFont font(localText("微软雅黑"), 10);
    if (bold)
        font.setWeight(75);
    return font;
}

QString sendCodeText()
{
    return localText("获取验证码短信");
}

} // namespace

// The code field gets its send button inside it. The countdown ticks once a second until
// setCountdownInterval changes the interval.
RegistedFrame::RegistedFrame(QWidget* parent)
    : QFrame(parent)
    , m_countdown(new QTimer(this))
{
    buildForm();
    setObjectName(QStringLiteral("RegistedFrame"));
    setWindowFlags(Qt::FramelessWindowHint);
    // This stretch keeps the check box and link at the left. Agreement tips go in at index 2,
    // after the link and before this stretch.
    m_agreementLayout->addStretch();
    // Every edit of the phone runs textChanged, which resets the countdown and re-checks the
    // number.
    connect(m_phone, SIGNAL(textChanged(QString)), this, SLOT(textChanged(QString)));
    m_code->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{6}")), m_code));
    m_code->setPlaceholderText(localText("验证码"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordAgain->setEchoMode(QLineEdit::Password);
    buildSendCodeRow();
    connect(m_sendCode, SIGNAL(clicked()), this, SLOT(sendCode()));
    connect(m_confirm, SIGNAL(clicked()), this, SLOT(onConfirm()));
    m_confirm->resetDefaultObjectName();
    m_confirm->applyColorType(VQButton::DialogBlue);
    m_countdown->setInterval(1000);
    connect(m_countdown, SIGNAL(timeout()), this, SLOT(updateTime()));
    m_agree->setFocusPolicy(Qt::TabFocus);
    connect(m_agreementButton, &QPushButton::clicked, this, &RegistedFrame::showAgreement);
}

RegistedFrame::~RegistedFrame() = default;

void RegistedFrame::buildForm()
{
    setWindowTitle(QStringLiteral("IdCodeWidget"));
    setFixedSize(445, 430);

    m_phone = placed(new OLoginNameLineEdit(this), "lineEditPass", QRect(30, 30, 385, 45));
    m_phone->setFixedSize(385, 45);
    m_phone->setPlaceholderText(tr("手机号"));

    m_code = placed(new QLineEdit(this), "lineEditVerificationCode", QRect(30, 89, 385, 45));
    m_code->setFixedSize(385, 45);
    m_code->setFont(formFont());

    m_passwordEdit = placed(new OPassWordLineEdit(this), "lineEditVerificationPassword", QRect(30, 148, 385, 45));
    m_passwordEdit->setFixedSize(385, 45);
    m_passwordAgain =
        placed(new OPassWordLineEdit(this), "lineEditVerificationPasswordAgain", QRect(30, 207, 385, 45));
    m_passwordAgain->setFixedSize(385, 45);

    // The agreement row is a widget of its own so that setMode can show or hide it as a whole.
    m_agreementRow = placed(new QWidget(this), "layoutWidget", QRect(30, 280, 381, 32));
    m_agreementLayout = new QHBoxLayout(m_agreementRow);
    m_agreementLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_agreementLayout->setSpacing(2);
    m_agreementLayout->setContentsMargins(0, 0, 0, 0);
    m_agree = new QCheckBox(m_agreementRow);
    m_agree->setObjectName(QStringLiteral("checkBoxReadAndAgree"));
    m_agree->setFixedSize(100, 30);
    m_agree->setText(tr("我已阅读并同意"));
    m_agreementLayout->addWidget(m_agree);
    m_agreementButton = new QPushButton(m_agreementRow);
    m_agreementButton->setObjectName(QStringLiteral("pushButtonUserProtocol"));
    m_agreementButton->setFixedSize(55, 30);
    m_agreementButton->setText(tr("用户协议"));
    m_agreementButton->setCursor(Qt::PointingHandCursor);
    m_agreementButton->setFocusPolicy(Qt::TabFocus);
    m_agreementButton->setFlat(true);
    m_agreementLayout->addWidget(m_agreementButton);

    m_confirm = placed(new VQButton(QStringLiteral("pushButtonConfirm"), this), "pushButtonConfirm",
                       QRect(30, 340, 385, 53));
    m_confirm->setFixedSize(385, 53);
    m_confirm->setText(tr("完成"));
    m_confirm->setFont(formFont(true));
    m_confirm->setFlat(true);

    setTabOrder(m_phone, m_code);
    setTabOrder(m_code, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_passwordAgain);
    setTabOrder(m_passwordAgain, m_agree);
    setTabOrder(m_agree, m_agreementButton);
    setTabOrder(m_agreementButton, m_confirm);
}

// Lays a stretch, a separator and the send button over the right end of the code field. The
// stretch is item 0, so a code tip inserted at index 1 sits left of the separator.
void RegistedFrame::buildSendCodeRow()
{
    m_codeLayout = new QHBoxLayout(m_code);
    m_codeLayout->setContentsMargins(0, 0, 0, 0);
    m_codeLayout->addStretch();
    auto* separator = new QFrame(m_code);
    separator->setObjectName(QStringLiteral("RegistedFrame_vLine"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setContentsMargins(0, 0, 0, 0);
    m_codeLayout->addWidget(separator);
    m_codeLayout->addSpacerItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_sendCode = new QPushButton(sendCodeText(), m_code);
    m_sendCode->setObjectName(QStringLiteral("RegistedFrame_m_pushButtonSendCode"));
    m_sendCode->setFixedHeight(m_code->height());
    m_sendCode->setFlat(true);
    m_sendCode->setCursor(Qt::ArrowCursor);
    m_codeLayout->addWidget(m_sendCode);
    m_codeLayout->addSpacerItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

// Modal: returns only when the agreement view is closed.
void RegistedFrame::showAgreement()
{
    UserAgreementView view(this);
    view.exec();
}

// Changes only the tick length. The count still runs about 61 ticks, so a 10 ms interval makes the
// whole wait about 0.6 s.
void RegistedFrame::setCountdownInterval(int ms)
{
    m_countdown->setInterval(ms);
}

// True selects registration and false selects reset. The page becomes 430 or 375 high with the
// confirm button moved to match, and the agreement row shows only for registration. Every field is
// emptied, and a running countdown ends only when the mode actually changes.
void RegistedFrame::setMode(bool registration)
{
    if (registration != m_registration && m_countdown->isActive())
        stopCountdown();
    m_registration = registration;

    if (registration) {
        m_confirm->move(30, 338);
        setFixedHeight(430);
        m_passwordEdit->setPlaceholderText(localText("密码"));
        m_passwordAgain->setPlaceholderText(localText("再次输入密码"));
    } else {
        m_confirm->move(30, 282);
        setFixedHeight(375);
        m_passwordEdit->setPlaceholderText(localText("新密码"));
        m_passwordAgain->setPlaceholderText(localText("再次输入新密码"));
    }
    adjustSize();
    m_tip.hideTooTip();
    m_agreementRow->setVisible(registration);
    m_agree->setVisible(registration);
    m_agreementButton->setVisible(registration);

    m_phone->clear();
    m_code->clear();
    m_passwordEdit->clear();
    m_passwordAgain->clear();

    // The send button stays disabled until textChanged sees a valid mobile number.
    m_sendCode->setText(sendCodeText());
    m_sendCode->setEnabled(false);
    clearErrorMarks();
}

// Takes ownership of the request and deletes any earlier one. Null leaves no request, and
// onConfirm then does nothing.
void RegistedFrame::setRequest(AccountProtoc* request)
{
    m_request.reset(request);
}

void RegistedFrame::setPhone(const QString& phone)
{
    m_phone->setText(phone);
}

// The SMS purpose follows the request kind. With no request, or any other kind, it is SmsOther.
int RegistedFrame::purpose() const
{
    if (isRegistrationRequest())
        return SmsRegistration;
    if (isResetRequest())
        return SmsPasswordReset;
    return SmsOther;
}

bool RegistedFrame::isRegistrationRequest() const
{
    return m_request && m_request->kind() == AccountRegistration;
}

bool RegistedFrame::isResetRequest() const
{
    return m_request && m_request->kind() == AccountPasswordReset;
}

// The tip resets the field's error mark when it hides, after two seconds or when another tip
// replaces it.
void RegistedFrame::showError(const QString& text, QWidget* field)
{
    m_tip.showTip(text, field);
    setStyleProperty(field, "error", 1);
}

// Code errors go into the code field's own row, left of the send button, rather than over the
// field.
void RegistedFrame::showCodeError(const QString& text)
{
    m_tip.showTipInLayout(text, m_codeLayout, 1);
    setStyleProperty(m_code, "error", 1);
}

void RegistedFrame::clearErrorMarks()
{
    setStyleProperty(m_phone, "error", 0);
    setStyleProperty(m_code, "error", 0);
    setStyleProperty(m_passwordEdit, "error", 0);
}

// Any edit resets the send button and countdown. Only a valid mobile number enables sending and
// asks checkPhone whether it is registered, keeping the answer in m_phoneRegistered. A registered
// number in registration, or an unregistered one in reset, is flagged at once.
void RegistedFrame::textChanged(const QString& text)
{
    if (m_countdown->isActive())
        stopCountdown();
    m_sendCode->setEnabled(false);
    m_sendCode->setText(sendCodeText());
    // An invalid number leaves m_phoneRegistered at its last checked value.
    if (!InputRules::isMobilePhone(text))
        return;
    m_sendCode->setEnabled(true);

    QString message;
    checkPhone(m_phone->text(), &m_phoneRegistered, message);
    if (m_phoneRegistered && isRegistrationRequest()) {
        showError(localText("该手机号已注册，你可以尝试直接登录"), m_phone);
        m_phone->setFocus();
    } else if (!m_phoneRegistered && isResetRequest()) {
        showError(message, m_phone);
        m_phone->setFocus();
    }
}

// m_busy drops a second click while a send is still running.
void RegistedFrame::sendCode()
{
    if (m_busy)
        return;
    BusyScope busy(m_busy);
    send();
}

void RegistedFrame::send()
{
    const QString phone = m_phone->text();
    // Re-checks the number unless it is already known as registered; this check also resets the
    // countdown and the send button.
    if (!m_phoneRegistered)
        textChanged(phone);
    if (!InputRules::isMobilePhone(phone)) {
        showError(localText("手机号输入有误，请检查后再试"), m_phone);
        return;
    }
    // Registration needs an unregistered number, and reset needs a registered one.
    if (m_phoneRegistered) {
        if (isRegistrationRequest()) {
            m_phone->setFocus();
            showError(localText("该手机号已注册，请直接登录！"), m_phone);
            return;
        }
    } else {
        // The fresh check above has shown why already.
        if (m_phone->property("error").toInt() == 1)
            return;
        if (isResetRequest()) {
            m_phone->setFocus();
            showError(localText("手机号输入有误，请检查后再试"), m_phone);
            return;
        }
    }
    // Any non-zero result is a failure. m_sequenceId goes to sendSms here and to verifySms later;
    // confirm refuses to verify while it is empty.
    if (sendSms(phone, purpose(), m_sequenceId) != 0) {
        showError(localText("出错了，请稍后再试"), m_phone);
        return;
    }
    qCDebug(lcLogin).noquote() << "send compelete : " << QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    startCodeWaitTimer();
}

// Disables the send button and starts the count at kCountdownStart ticks.
void RegistedFrame::startCodeWaitTimer()
{
    m_sendCode->setEnabled(false);
    m_counter = kCountdownStart;
    m_countdown->start();
    qCDebug(lcLogin).noquote() << "m_timer start: " << QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

// Decrements before showing, so the shown value lags the start by one. Reaching -1 stops the timer
// and re-enables the button with the resend text; the -1 text set just above is overwritten.
void RegistedFrame::updateTime()
{
    --m_counter;
    m_sendCode->setText(QStringLiteral("%1 %2s").arg(localText("重发短信")).arg(m_counter));
    setStyleProperty(m_sendCode, "code_wait_time", 1);
    if (m_counter <= -1) {
        setStyleProperty(m_sendCode, "code_wait_time", 0);
        m_countdown->stop();
        m_sendCode->setText(localText("重发验证短信"));
        m_sendCode->setEnabled(true);
    }
}

// Setting 0 lets one updateTime call reach -1 and run the same ending as a natural expiry,
// re-enabling the send button.
void RegistedFrame::stopCountdown()
{
    m_counter = 0;
    updateTime();
}

// Needs a request, and no send or confirm in progress.
void RegistedFrame::onConfirm()
{
    if (!m_request || m_busy)
        return;
    BusyScope busy(m_busy);
    confirm();
}

// Stops at the first failure and shows it at its own field, in this order: phone, password
// strength, the repeated password, the agreement (registration only), the code's form and a prior
// send, then server verification of the code, and finally the request itself.
void RegistedFrame::confirm()
{
    clearErrorMarks();
    const QString phone = m_phone->text();
    if (!InputRules::isMobilePhone(phone)) {
        showError(localText("手机号输入有误，请检查后再试"), m_phone);
        return;
    }
    const QString password = m_passwordEdit->text();
    if (InputRules::isBlank(password) || !InputRules::isStrongPassword(password)) {
        showError(localText("密码为8-16位数字\"字母\"特殊字符组成，至少包含其中两种！"), m_passwordEdit);
        return;
    }
    if (m_passwordAgain->text() != password) {
        showError(localText("确认密码输入有误，请检查后再试！"), m_passwordAgain);
        return;
    }
    if (m_registration && !m_agree->isChecked()) {
        m_tip.showTipInLayout(localText("请先阅读协议"), m_agreementLayout, 2);
        return;
    }
    const QString code = m_code->text();
    // A code with no send on record, that is an empty sequence id, counts as wrong.
    if (!InputRules::isDigits(code) || m_sequenceId.isEmpty()) {
        showCodeError(localText("验证码输入有误，请检查后再试"));
        return;
    }
    const int verified = verifySms(phone, purpose(), code, m_sequenceId);
    // Each non-zero verification result maps to a message at the code field, and no request is
    // posted.
    if (verified == -9999) {
        showCodeError(localText("网络异常，请检查网络后再试！"));
        return;
    }
    if (verified == 105) {
        showCodeError(localText("该验证码已失效"));
        m_counter = 0; // the send button comes free at the next tick
        return;
    }
    if (verified != 0) {
        showCodeError(localText("验证码输入有误，请检查后再试"));
        return;
    }

    m_request->setLoginName(phone);
    m_request->setPassword(password);
    m_request->setVerifyCode(code);
    // One blocking post. On failure the server's message is shown at the phone field and the page
    // stays open.
    const AccountReply reply = AccountReply::fromJson(AccountClient::instance()->post(m_request.get()));
    if (!reply.success) {
        showError(reply.msg, m_phone);
        return;
    }
    // Ends the countdown, re-enabling the send button for the page's next use.
    stopCountdown();
    OLoginMainDialog* dialog = OShowRightWidgetControler::instance().dialog();
    // After registration, the login page signs in at once with the new phone and password. After a
    // reset, a message box confirms, and the login page gets the phone but does not sign in.
    if (m_request->kind() == AccountRegistration) {
        if (dialog)
            dialog->backToLoginWith(phone, password, true);
        LocalEventReport::report(QStringLiteral("AccountRegisterFinish_PC"), QStringLiteral("RegisterWindow"));
    } else {
        WarningMsgBox::promptRight(localText("密码修改成功"), parentWidget(), 2000);
        if (dialog)
            dialog->backToLoginWith(phone, password, false);
    }
}
