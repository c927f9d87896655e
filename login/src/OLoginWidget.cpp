/*
 * Implements the sign-in form. The name box lists saved logins, and choosing one restores its
 * password and its remember and auto-login choices. An attempt runs a login strategy
 * synchronously. On success it saves the login, prepares the user database off this thread, opens
 * project and contact data, and runs a synchronisation whose end emits closeMainDialog. Failure at
 * any step frees the form or emits loginFail. One timer is shared: it first triggers auto-login
 * after the page is shown, then drives the "signing in" animation.
 */
#include "details/OLoginWidget.h"

#include "details/AccountProtoc.h"
#include "details/LoginLog.h"
#include "details/LoginStrategy.h"
#include "details/LoginText.h"
#include "details/OCheckBox.h"
#include "details/OLabel.h"
#include "details/OLoginMainDialog.h"
#include "details/OPassWordLineEdit.h"
#include "details/OShowRightWidgetControler.h"
#include "details/PlacedWidget.h"
#include "details/SavedLoginCache.h"
#include "details/SyncActionController.h"
#include "details/UserDataNotice.h"
#include "details/UserDataPreparation.h"

#include "ComboxItemValueWidget.h"
#include "ContactBook.h"
#include "DVNLogin.h"
#include "LocalEventReport.h"
#include "ProjectManager.h"
#include "VQButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTimer>

#include <memory>

namespace {

// One tick of the shared timer: the auto-login delay, and each step of the sign-in animation.
constexpr int kTickMs = 1000;

} // namespace

// The name box's currentIndexChanged is connected only after the saved logins are filled in, so
// adding entries does not reach setCurrentItem through it.
OLoginWidget::OLoginWidget(QWidget* parent)
    : QFrame(parent)
    , m_timer(new QTimer(this))
{
    buildForm();
    setObjectName(QStringLiteral("OLoginWidget"));
    setWindowFlags(Qt::FramelessWindowHint);
    // The offline box is hidden, so onLoginOn picks the online strategy unless the box is checked
    // some other way.
    m_offline->hide();

    setStyleProperty(m_nameBox, "specialWidth", 1);
    m_nameBox->setEditable(true);
    // The rule goes to the box's line edit, which exists once the box is
    // editable: set before, it would be dropped.
    m_nameBox->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{11}")), m_nameBox));
    // Return signs in; it does not add the typed name to the list.
    m_nameBox->setInsertPolicy(QComboBox::NoInsert);
    m_nameBox->lineEdit()->setPlaceholderText(localText("手机号"));
    m_nameBox->reInitObjectName();

    connect(m_nameBox, SIGNAL(currentTextChanged(QString)), this, SLOT(textChanged(QString)));
    connect(m_forgetLabel, SIGNAL(clicked()), this, SLOT(onForgetRequest()));
    m_forgetLabel->hide();
    connect(m_forgetButton, SIGNAL(clicked()), this, SLOT(onForgetRequest()));

    connect(m_register, SIGNAL(clicked()), this, SLOT(onRegisteredRequest()));
    m_register->resetDefaultObjectName();
    m_register->applyColorType(VQButton::DialogWhite);
    connect(m_signIn, SIGNAL(clicked()), this, SLOT(onLoginOn()));
    m_signIn->resetDefaultObjectName();
    m_signIn->applyColorType(VQButton::DialogBlue);

    fillSavedLogins();

    connect(m_nameBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setCurrentItem(int)));
    connect(m_nameBox, SIGNAL(editTextChanged(QString)), this, SLOT(onTextChanged(QString)));
    connect(m_remember, SIGNAL(stateChanged(int)), this, SLOT(checkBoxRememberStateChanged(int)));
    connect(m_autoLogin, SIGNAL(stateChanged(int)), this, SLOT(checkBoxAutoLoginOnStateChanged(int)));

    // The timer starts here with nothing attached; showEvent attaches the auto-login trigger to
    // it.
    m_timer->start(kTickMs);
}

// When a sync controller pointer is held, deletes it and closes the project and contact data
// opened for the login.
OLoginWidget::~OLoginWidget()
{
    if (m_syncController) {
        delete m_syncController;
        closeUserData();
    }
}

// Places each child at a fixed position on a 445 by 290 page and chains the tab order from the
// name box to the forget label.
void OLoginWidget::buildForm()
{
    setFixedSize(445, 293);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);

    m_nameBox = placed(new ComboxItemValueWidget(this), "comboBoxLoginName", QRect(30, 30, 385, 46));
    m_nameBox->setFixedSize(385, 46);
    m_nameBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    m_password = placed(new OPassWordLineEdit(this), "lineEditPassWord", QRect(30, 90, 385, 46));
    m_password->setFixedSize(385, 46);
    m_password->setPlaceholderText(tr("密码"));

    m_forgetLabel = placed(new OLabel(this), "labelForgetPassword", QRect(270, 140, 48, 16));
    m_forgetLabel->setText(tr("忘记密码"));
    m_forgetLabel->setCursor(Qt::PointingHandCursor);
    m_forgetLabel->setMouseTracking(true);
    m_forgetLabel->setFocusPolicy(Qt::TabFocus);
    m_forgetLabel->setFrameShape(QFrame::NoFrame);
    m_forgetLabel->setAlignment(Qt::AlignCenter);

    m_remember = placed(new OCheckBox(this), "checkBoxRemember", QRect(30, 154, 71, 16));
    m_remember->setText(tr("记住密码"));
    m_remember->setFocusPolicy(Qt::StrongFocus);
    m_remember->setMouseTracking(true);

    m_autoLogin = placed(new OCheckBox(this), "checkBoxAutoLoginOn", QRect(130, 154, 71, 16));
    m_autoLogin->setText(tr("自动登录"));

    m_offline = placed(new OCheckBox(this), "checkBoxOfflineLogin", QRect(340, 135, 71, 16));
    m_offline->setText(tr("离线登录"));

    m_register = placed(new VQButton(QStringLiteral("pushButtonRegisted"), this), "pushButtonRegisted",
                        QRect(30, 200, 177, 53));
    m_register->setFixedSize(177, 53);
    m_register->setText(tr("注册"));

    m_signIn = placed(new VQButton(QStringLiteral("pushButtonLoginOn"), this), "pushButtonLoginOn",
                      QRect(240, 200, 177, 53));
    m_signIn->setFixedSize(177, 53);
    m_signIn->setText(tr("登录"));

    m_forgetButton = placed(new QPushButton(this), "pushButtonForgetPassword", QRect(357, 154, 55, 20));
    m_forgetButton->setText(tr("忘记密码"));
    m_forgetButton->setCursor(Qt::PointingHandCursor);
    m_forgetButton->setFlat(true);

    setTabOrder(m_nameBox, m_password);
    setTabOrder(m_password, m_remember);
    setTabOrder(m_remember, m_autoLogin);
    setTabOrder(m_autoLogin, m_forgetButton);
    setTabOrder(m_forgetButton, m_register);
    setTabOrder(m_register, m_signIn);
    setTabOrder(m_signIn, m_offline);
    setTabOrder(m_offline, m_forgetLabel);
}

void OLoginWidget::fillSavedLogins()
{
    // An entry's data is its position in the saved-login cache, which stays
    // unchanged for the whole run.
    const QList<UserLoginConfigInfo>& logins = SavedLoginCache::instance().logins();
    for (int position = 0; position < logins.size(); ++position)
        m_nameBox->add(logins.at(position).phone, position);
    // Selects the first saved login. With no saved logins, index 0 carries no data and
    // setCurrentItem leaves the fields untouched.
    setCurrentItem(0);
}

void OLoginWidget::setLoginName(const QString& name)
{
    m_nameBox->setCurrentText(name);
}

void OLoginWidget::setPassword(const QString& password)
{
    m_password->setText(password);
}

// Maps the entry's stored position back into the cache. Typed names, index -1 and data outside the
// cache leave the password and check boxes as they are.
void OLoginWidget::setCurrentItem(int index)
{
    m_nameBox->setCurrentIndex(index);
    const QVariant data = m_nameBox->itemData(index, Qt::UserRole);
    const QList<UserLoginConfigInfo>& logins = SavedLoginCache::instance().logins();
    if (!data.isValid() || data.toInt() < 0 || data.toInt() >= logins.size())
        return;
    const UserLoginConfigInfo& record = logins.at(data.toInt());
    m_password->setText(record.password);
    m_remember->setChecked(record.rememberPassword);
    // This assignment decides the result: the saved password stays only if remember is checked at
    // this point.
    m_password->setText(m_remember->isChecked() ? record.password : QString());
    m_autoLogin->setChecked(record.autoLoginOn);
    // A login marked signed out never signs in by itself, even with auto-login checked; showEvent
    // tests this flag.
    m_autoLoginBlocked = record.isCancellation;
}

// Any change of the current text first unchecks remember, which also unchecks auto-login through
// its slot. An exact, case-sensitive match with a listed phone then restores that login; any other
// text clears the password.
void OLoginWidget::textChanged(const QString& text)
{
    m_remember->setChecked(false);
    const int index = m_nameBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        m_password->clear();
    else
        setCurrentItem(index);
}

// Runs on every keystroke; emptying the name also empties the password.
void OLoginWidget::onTextChanged(const QString& text)
{
    if (text.isEmpty())
        m_password->clear();
}

// Keeps auto-login dependent on remember: unchecking remember drops auto-login.
void OLoginWidget::checkBoxRememberStateChanged(int state)
{
    if (state == Qt::Unchecked)
        m_autoLogin->setChecked(false);
}

// Checking auto-login also checks remember.
void OLoginWidget::checkBoxAutoLoginOnStateChanged(int state)
{
    if (state != Qt::Unchecked)
        m_remember->setChecked(true);
}

// Auto-login needs a checked box, a login not marked signed out and a non-empty password. If all
// hold, the sign-in button is disabled and the next tick, up to a second later, calls onLoginOn.
void OLoginWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (m_autoLogin->isChecked() && !m_autoLoginBlocked && !m_password->text().isEmpty()) {
        m_signIn->setEnabled(false);
        // UniqueConnection keeps repeated shows from attaching the trigger twice, which would
        // start two attempts on one tick.
        connect(m_timer, SIGNAL(timeout()), this, SLOT(onLoginOn()), Qt::UniqueConnection);
        m_timer->start(kTickMs);
    }
    focusNextInput();
}

// Focuses the first thing still to do: the name if it is blank, otherwise the password if it is
// blank or sign-in is disabled, otherwise the sign-in button.
void OLoginWidget::focusNextInput()
{
    if (m_nameBox->currentText().isEmpty())
        m_nameBox->setFocus(Qt::OtherFocusReason);
    else if (m_password->text().isEmpty() || !m_signIn->isEnabled())
        m_password->setFocus(Qt::OtherFocusReason);
    else
        m_signIn->setFocus(Qt::OtherFocusReason);
}

// Return or Enter signs in only while the button is enabled, so these keys do nothing during an
// attempt or the auto-login wait.
void OLoginWidget::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_signIn->isEnabled())
        onLoginOn();
}

// The strategy answers before this returns. On failure or cancel the form is freed at once; on
// success the inputs stay disabled and the animation runs until syncCompelete.
void OLoginWidget::onLoginOn()
{
    // One attempt at a time, however it was started (button, key, timer, the
    // registration page).
    if (!m_nameBox->isEnabled())
        return;
    // The keyboard waits on the page while its inputs are disabled (a
    // disabled input hands it on, to the title bar's buttons) and goes back
    // when the attempt ends.
    m_focusBeforeAttempt = window()->focusWidget();
    setFocus(Qt::OtherFocusReason);
    m_signIn->setEnabled(false);
    setStyleProperty(m_nameBox, "error", 0);

    // Moves the timer from the auto-login trigger to the animation, so a pending auto-login tick
    // cannot start a second attempt.
    disconnect(m_timer, SIGNAL(timeout()), this, SLOT(onLoginOn()));
    connect(m_timer, SIGNAL(timeout()), this, SLOT(onLoginning()), Qt::UniqueConnection);
    m_timer->start(kTickMs);

    m_nameBox->setEnabled(false);
    m_password->setEnabled(false);
    const QString name = m_nameBox->currentText();
    const QString password = m_password->text();

    pullLastedConifg(m_identity.userId);

    // Kind 1 when offline is checked, otherwise 0; the factory returns a strategy for both kinds,
    // so the pointer is not null here.
    std::unique_ptr<LoginStrategy> strategy(createLoginStrategy(m_offline->isChecked() ? 1 : 0));
    QString error;
    const bool accepted = strategy->login(name, password, &m_identity, &error);
    strategy.reset();

    if (!accepted) {
        // The strategy's message shows beside the name box, which is marked in error until the tip
        // hides.
        m_tip.showTip(error, m_nameBox);
        setStyleProperty(m_nameBox, "error", 1);
    }
    // A cancel flagged during the attempt discards even an accepted login. The flag is reset so
    // that it applies to one attempt only.
    if (!accepted || m_cancelRequested) {
        m_cancelRequested = false;
        finishAttempt();
        return;
    }
    saveLogin(name, password);
    firstSync(m_identity.userId, name);
}

void OLoginWidget::finishAttempt()
{
    m_nameBox->setEnabled(true);
    m_password->setEnabled(true);
    m_signIn->setEnabled(true);
    stopAnimation();
    // Unless the user put the keyboard elsewhere meanwhile.
    if (window()->focusWidget() != this)
        return;
    if (m_focusBeforeAttempt && m_focusBeforeAttempt != this && m_focusBeforeAttempt->isEnabled()
        && m_focusBeforeAttempt->isVisible())
        m_focusBeforeAttempt->setFocus(Qt::OtherFocusReason);
    else
        focusNextInput();
}

// The saved record is never marked signed out, so a checked auto-login works again the next time
// the form is shown.
void OLoginWidget::saveLogin(const QString& name, const QString& password)
{
    UserLoginConfigInfo login;
    login.user = m_identity.userId;
    login.phone = name;
    // The password stays on this machine only when the user asked for it.
    const bool keepPassword = m_remember->isChecked() || m_autoLogin->isChecked();
    login.password = keepPassword ? password : QString();
    login.rememberPassword = m_remember->isChecked();
    login.autoLoginOn = m_autoLogin->isChecked();
    login.isCancellation = false;
    m_settings.saveLoginInfo(login);
}

// Cycles through three frames by the step counter modulo 3. Example: steps 0, 1, 2 show one, two
// and three dots, and step 3 shows one dot again. The counter is never reset, so a new attempt
// continues the cycle.
void OLoginWidget::onLoginning()
{
    static const char* const frames[] = {"登录中.", "登录中..", "登录中..."};
    m_signIn->setText(localText(frames[m_animationStep % 3]));
    ++m_animationStep;
}

// Restores the button text and detaches the animation. The timer then stays stopped until
// showEvent or onLoginOn starts it again.
void OLoginWidget::stopAnimation()
{
    m_signIn->setText(localText("登录"));
    disconnect(m_timer, SIGNAL(timeout()), this, SLOT(onLoginning()));
    m_timer->stop();
}

// Only sets a flag, which onLoginOn reads after its strategy returns. A cancel with no attempt
// running therefore applies to the next attempt.
void OLoginWidget::onLoginCancel()
{
    m_cancelRequested = true;
}

// Does nothing unless the main dialog is known to OShowRightWidgetControler. The page switches
// mode first because that empties its fields; the request is set before the phone so that the
// phone check knows it is a reset.
void OLoginWidget::onForgetRequest()
{
    OLoginMainDialog* dialog = OShowRightWidgetControler::instance().dialog();
    if (!dialog)
        return;
    dialog->showRegistPage(0);
    dialog->setRegistTitle(localText("忘记密码"));
    if (AccountProtoc* request = createAccountRequest(AccountPasswordReset))
        dialog->setRegistRequest(request);
    // Setting the phone runs the page's registration check on it at once.
    dialog->setRegistPhone(m_nameBox->currentText());
}

// Reports the click, then opens the page in registration mode; the request is set even when it is
// null, which leaves the page without one.
void OLoginWidget::onRegisteredRequest()
{
    OLoginMainDialog* dialog = OShowRightWidgetControler::instance().dialog();
    if (!dialog)
        return;
    LocalEventReport::report(QStringLiteral("AccountRegisterClick_PC"), QStringLiteral("RegisterWindow"));
    dialog->showRegistPage(1);
    dialog->setRegistTitle(localText("注册账户"));
    dialog->setRegistRequest(createAccountRequest(AccountRegistration));
}

void OLoginWidget::firstSync(const QString& userId, const QString& loginName)
{
    // The database is checked away from this thread; the page stays as it is
    // meanwhile, its inputs disabled and its animation running.
    auto* preparation = new UserDataPreparation(this);
    connect(preparation, &UserDataPreparation::ready, this,
            [this, preparation, userId, loginName](const ostrel::UserDatabaseState& state) {
                // The preparation is freed once it has answered. The lambda captures the ids by
                // value because this call has returned by then.
                preparation->deleteLater();
                openUserData(userId, loginName, state);
            });
    preparation->start(userId);
}

// Each step must succeed before the next, and any failure ends with loginFail: first the database
// state is checked (tellUserDataState may tell the user why), then project and contact data are
// opened, then synchronisation starts, ending in syncCompelete.
void OLoginWidget::openUserData(const QString& userId, const QString& loginName,
                                const ostrel::UserDatabaseState& state)
{
    // The controller is parented to the sign-in button, so it is also a child object of this page.
    auto* controller = new SyncActionController(m_signIn);
    m_syncController = controller;
    if (!tellUserDataState(state, userId, window())) {
        delete controller;
        emit loginFail();
        return;
    }
    if (!initializeUserData(userId)) {
        tellUserDataUnopened(window());
        delete controller;
        emit loginFail();
        return;
    }
    connect(controller, SIGNAL(syncCompelete(int)), this, SLOT(syncCompelete(int)));
    if (!controller->start(userId, loginName)) {
        // Ends like a synchronisation whose request failed: the sign-in
        // completes with the local data as it is.
        QMetaObject::invokeMethod(this, "syncCompelete", Qt::QueuedConnection, Q_ARG(int, 100));
        return;
    }
    controller->onBtnSync();
}

// Opens project data, then contacts. If contacts fail, project data is closed again, so a false
// result leaves neither open.
bool OLoginWidget::initializeUserData(const QString& userId)
{
    if (!ProjectManager::initialize(userId, ProgramOnline)) {
        qCDebug(lcLogin).noquote() << "open project data failed , uid " << userId;
        return false;
    }
    if (!ContactBook::initialize(userId, ProgramOnline)) {
        qCDebug(lcLogin).noquote() << "open address book failed , uid " << userId;
        ProjectManager::unInitialize();
        return false;
    }
    return true;
}

void OLoginWidget::closeUserData()
{
    ProjectManager::unInitialize();
    ContactBook::unInitilize();
}

// Ignored when no controller is held. Otherwise it finishes the sign-in: the animation and sync
// stop, user data is closed, the controller is deleted, and closeMainDialog lets the main dialog
// accept. The inputs stay disabled.
void OLoginWidget::syncCompelete(int)
{
    if (!m_syncController)
        return;
    stopAnimation();
    m_syncController->stop();
    closeUserData();
    delete m_syncController;
    emit closeMainDialog();
}
