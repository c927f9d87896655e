/*
 * Runs the login window and the registration/password-reset window as two parentless top-level
 * dialogs, showing one and hiding the other. Saved logins are loaded into the shared cache before
 * the login page is built and cleared again on destruction. A timer keeps raising the visible
 * dialog until some application window is active or the tries run out. The pages' outcomes reach
 * the caller as closeSignal, acceptSignal and loginFail.
 */
#include "details/OLoginMainDialog.h"

#include "details/OLoginWidget.h"
#include "details/RegistedFrame.h"
#include "details/SavedLoginCache.h"

#include "BraskSettings.h"
#include "DlgTitleBar.h"
#include "VQStaticDialog.h"

#include <QApplication>
#include <QTimer>

namespace {

const QString kTitle = QStringLiteral("Kexon");

// With kTopTries this bounds the effort: 50 raises at 100 ms each, about five seconds.
constexpr int kTopIntervalMs = 100;
// Pulling the window up stops after this many tries even when the desktop
// never activates it (some window managers refuse focus to new windows).
constexpr int kTopTries = 50;

} // namespace

OLoginMainDialog::OLoginMainDialog()
{
    // Must run before OLoginWidget is built below, because that page fills its name list from the
    // cache in its constructor.
    SavedLoginCache::instance().load();

    // Both dialogs have no parent, so the destructor deletes them explicitly.
    m_loginDialog = new VQStaticDialog(nullptr);
    m_loginDialog->setWindowFlags(m_loginDialog->windowFlags() | Qt::WindowStaysOnTopHint);
    m_loginDialog->setWindowTitle(kTitle);
    // How a closed login ends is the caller's to decide (through the result),
    // not the application's last-window rule.
    m_loginDialog->setAttribute(Qt::WA_QuitOnClose, false);
    m_loginPage = new OLoginWidget(m_loginDialog);
    m_loginDialog->setBottomHalf(m_loginPage);
    m_loginDialog->setTitleTxt(kTitle);
    m_loginDialog->titlebar()->addIcon();
    m_loginDialog->titlebar()->addMinButton();
    QApplication::setActiveWindow(m_loginDialog);
    m_loginDialog->show();

    m_topTimer = new QTimer(this);
    connect(m_topTimer, SIGNAL(timeout()), this, SLOT(bringWindowToTop()));
    m_topTimer->start(kTopIntervalMs);

    m_registDialog = new VQStaticDialog(nullptr);
    m_registDialog->setWindowTitle(kTitle);
    m_registDialog->setAttribute(Qt::WA_QuitOnClose, false);
    m_registPage = new RegistedFrame(m_registDialog);
    m_registDialog->setBottomHalf(m_registPage);
    m_registDialog->addBackButton(false);
    m_registDialog->hide();
    m_registDialog->titlebar()->addMinButton();

    // A rejected dialog ends the login as a close. The login title bar's close button goes through
    // saveUserInfo, which emits closeSignal itself after saving.
    connect(m_loginDialog, SIGNAL(rejected()), this, SIGNAL(closeSignal()));
    connect(m_loginDialog->titlebar(), SIGNAL(closeSignal()), this, SLOT(saveUserInfo()));
    connect(m_registDialog, SIGNAL(rejected()), this, SIGNAL(closeSignal()));
    // The registration window's title bar close and its back button both return to the login
    // window instead of ending the login.
    connect(m_registDialog->titlebar(), SIGNAL(closeSignal()), this, SLOT(backToLogin()));
    connect(m_registDialog, SIGNAL(back()), this, SLOT(backToLogin()));
    connect(m_loginPage, SIGNAL(closeMainDialog()), this, SIGNAL(acceptSignal()));
    connect(m_loginPage, SIGNAL(loginFail()), this, SIGNAL(loginFail()));
}

// The timer is deleted first so that it cannot fire into dialogs that are being deleted. The
// saved-login cache is emptied last.
OLoginMainDialog::~OLoginMainDialog()
{
    delete m_topTimer;
    delete m_registDialog;
    delete m_loginDialog;
    SavedLoginCache::instance().clear();
}

// Gives the identity that the login page's strategy filled in on the last attempt.
LoginIdentity OLoginMainDialog::userInfo() const
{
    return m_loginPage->identity();
}

// Mode 1 selects registration and any other value selects password reset. Callers set the request,
// title and phone afterwards, because the mode switch empties the page's fields.
void OLoginMainDialog::showRegistPage(int mode)
{
    m_registDialog->show();
    m_loginDialog->hide();
    m_registPage->setMode(mode == 1);
    m_registDialog->setBottomHalf(m_registPage);
}

// Fills in the phone. With signIn, it also fills in the password and starts a sign-in attempt at
// once, before the login window is shown again.
void OLoginMainDialog::backToLoginWith(const QString& phone, const QString& password, bool signIn)
{
    m_loginPage->setLoginName(phone);
    if (signIn) {
        m_loginPage->setPassword(password);
        m_loginPage->onLoginOn();
    }
    m_loginDialog->show();
    m_registDialog->hide();
}

void OLoginMainDialog::setRegistRequest(AccountProtoc* request)
{
    m_registPage->setRequest(request);
}

void OLoginMainDialog::setRegistPhone(const QString& phone)
{
    m_registPage->setPhone(phone);
}

void OLoginMainDialog::setRegistTitle(const QString& title)
{
    m_registDialog->setTitleTxt(title);
}

void OLoginMainDialog::backToLogin()
{
    m_loginDialog->show();
    m_registDialog->hide();
}

void OLoginMainDialog::saveUserInfo()
{
    // Closing the login window by its close button lifts the signed-out mark
    // of every saved login. Saving puts a login first, so walking from the
    // last to the first keeps their order.
    const QList<UserLoginConfigInfo>& logins = SavedLoginCache::instance().logins();
    for (int i = logins.size() - 1; i >= 0; --i) {
        // A copy is taken because the cache's list is only read here; only the copy's mark is
        // changed before it is saved.
        UserLoginConfigInfo login = logins.at(i);
        login.isCancellation = false;
        BraskSettings().saveLoginInfo(login);
    }
    emit closeSignal();
}

// Runs every 100 ms from construction. Example: ticks 1 to 50 raise whichever dialog is visible;
// tick 51 exceeds kTopTries and stops the timer. The timer also stops as soon as any application
// window is active.
void OLoginMainDialog::bringWindowToTop()
{
    ++m_topTicks;
    if (QApplication::activeWindow() || m_topTicks > kTopTries) {
        m_topTimer->stop();
        return;
    }
    VQStaticDialog* shown = m_registDialog->isVisible() ? m_registDialog : m_loginDialog;
    shown->raise();
    shown->activateWindow();
}

// True until bringWindowToTop has stopped the timer.
bool OLoginMainDialog::isBringingToTop() const
{
    return m_topTimer->isActive();
}
