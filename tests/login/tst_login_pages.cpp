// The login dialog and its two pages as a user drives them, against the
// account and SMS services of a local HTTP server: saved logins, automatic
// sign-in, failed attempts, registration and password reset.
#include "LoginTestSupport.h"

#include "WaitUntil.h"
#include "details/AccountClient.h"
#include "details/OLoginMainDialog.h"
#include "details/OShowRightWidgetControler.h"
#include "details/OToolTip.h"
#include "details/RegistedFrame.h"

#include "BraskSettings.h"
#include "ComboxItemValueWidget.h"
#include "DlgTitleBar.h"
#include "ShownText.h"
#include "VQButton.h"
#include "VQStaticDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Reply = TestHttpServer::Reply;
using Request = TestHttpServer::Request;

// One folder and one account-services server serve the whole test program: SetUp runs once before
// any test and TearDown once after all of them. Tests reach both through the static members, so
// saved logins and recorded requests carry over from one test to the next unless a fixture clears
// them.
class PagesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The folder must exist before the configuration is written, because
        // writeLoginConfiguration puts the server's address into that folder.
        folder = std::make_unique<TempProgramFolder>();
        services = std::make_unique<AccountServices>();
        // A fatal failure here ends SetUp early, so no configuration is written for a server that
        // is not listening.
        ASSERT_TRUE(services->server().isListening());
        writeLoginConfiguration(folder->path(), *services);
    }
    void TearDown() override
    {
        // Released in the reverse order of creation: the services go before the folder they were
        // configured in.
        services.reset();
        folder.reset();
    }

    // Static inline, so each PagesTest sees the same instances through api() and
    // clearSavedLogins().
    static inline std::unique_ptr<TempProgramFolder> folder;
    static inline std::unique_ptr<AccountServices> services;
};

// Registering at namespace scope runs during static initialisation, before the tests start; Google
// Test takes ownership of the environment, and the pointer is kept only so the call has a variable
// to initialise.
auto* const environment = ::testing::AddGlobalTestEnvironment(new PagesEnvironment);

// Builds one stored login record; autoLogin and signedOut default to false, so a four-argument
// call gives an ordinary login. For example, savedLogin("12", "13800138000", "shown123", true,
// true, true) is remembered, set to sign in by itself, and marked signed out through
// isCancellation.
UserLoginConfigInfo savedLogin(const QString& user, const QString& phone, const QString& password,
                               bool remember, bool autoLogin = false, bool signedOut = false)
{
    UserLoginConfigInfo login;
    login.user = user;
    login.phone = phone;
    login.password = password;
    login.rememberPassword = remember;
    login.autoLoginOn = autoLogin;
    login.isCancellation = signedOut;
    return login;
}

// What the user reads of the visible error tip inside a widget (or one of its
// children).
QString tipIn(QWidget* widget)
{
    // Searches all descendants by object name and returns the first tip label that is visible.
    // When none is visible it returns an empty string, so a missing tip fails the comparison
    // instead of dereferencing a null label.
    for (QLabel* label : widget->findChildren<QLabel*>(QStringLiteral("OToolTip_m_label")))
        if (label->isVisible())
            return ShownText::ofLabel(label);
    return QString();
}

// Each test builds its own dialog through open(); the accessors below look widgets up again on
// every call, so they always refer to the current dialog and need open() to have run first.
class PagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        api().reset();
        // Each test starts with login.do answering a refusal with code 1; tests that need another
        // reply, such as a slow one, replace it afterwards.
        api().answer("/account/login.do", Reply::json(R"({"success":false,"code":1})"));
        // Released both here and in TearDown, so no test uses an AccountClient instance left over
        // from an earlier one.
        AccountClient::releaseInstance();
        // Needed because the settings folder is shared across tests; without it, logins saved by
        // one test would fill the name box in the next.
        clearSavedLogins();
    }

    void TearDown() override
    {
        // The dialog is destroyed before the client instance is released, so the dialog never
        // outlives the client it used.
        dialog.reset();
        AccountClient::releaseInstance();
    }

    // Valid only between the environment's SetUp and TearDown; the pointer is null outside that
    // span.
    static AccountServices& api() { return *PagesEnvironment::services; }

    // Saved in this order; the last one saved is listed first.
    static void saveLogins(const QList<UserLoginConfigInfo>& logins)
    {
        // A fatal assertion inside this helper returns only from the helper, not from the calling
        // test, which then carries on with whatever logins were saved.
        BraskSettings settings;
        for (const UserLoginConfigInfo& login : logins)
            ASSERT_TRUE(settings.saveLoginInfo(login));
    }

    static QList<UserLoginConfigInfo> storedLogins()
    {
        QList<UserLoginConfigInfo> logins;
        // The list comes back in the settings' own order, which TheCloseButtonLifts… checks is
        // kept after the signed-out marks are rewritten.
        BraskSettings().loadLoginInfo(logins);
        return logins;
    }

    static void clearSavedLogins()
    {
        // Edits the ini file directly, removing each top-level group whose name starts with
        // "user", and leaves the other groups alone.
        QSettings raw(PagesEnvironment::folder->filePath(QStringLiteral("config/settings.ini")), QSettings::IniFormat);
        for (const QString& group : raw.childGroups())
            if (group.startsWith(QLatin1String("user")))
                raw.remove(group);
        // Written out at once, so the next BraskSettings read does not see the removed groups.
        raw.sync();
    }

    void open()
    {
        // The new dialog is built before the old one is destroyed, so tests that open twice reset
        // the old dialog themselves first.
        dialog = std::make_unique<OLoginMainDialog>();
        OShowRightWidgetControler::instance().setDialog(dialog.get());
        // Lets the events queued by construction run before the test's first check.
        QApplication::processEvents();
    }

    VQStaticDialog* loginDialog() const { return dialog->loginDialog(); }
    VQStaticDialog* registDialog() const { return dialog->registDialog(); }
    QWidget* loginPage() const { return loginDialog()->findChild<QWidget*>(QStringLiteral("OLoginWidget")); }
    QWidget* registPage() const { return registDialog()->findChild<QWidget*>(QStringLiteral("RegistedFrame")); }

    ComboxItemValueWidget* nameBox() const { return loginPage()->findChild<ComboxItemValueWidget*>(); }
    QLineEdit* password() const { return loginPage()->findChild<QLineEdit*>(QStringLiteral("lineEditPassWord")); }
    QCheckBox* remember() const { return loginPage()->findChild<QCheckBox*>(QStringLiteral("checkBoxRemember")); }
    QCheckBox* autoLogin() const { return loginPage()->findChild<QCheckBox*>(QStringLiteral("checkBoxAutoLoginOn")); }
    // Both pages name their main button "dialog_blue"; it is the page searched that makes this the
    // sign-in button and confirm() the confirm button.
    VQButton* signIn() const { return dialogButton<VQButton>(loginPage(), "dialog_blue"); }
    VQButton* registerButton() const { return dialogButton<VQButton>(loginPage(), "dialog_write"); }
    QPushButton* forgetButton() const
    {
        return loginPage()->findChild<QPushButton*>(QStringLiteral("pushButtonForgetPassword"));
    }

    QLineEdit* phone() const { return registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditPass")); }
    QLineEdit* code() const { return registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditVerificationCode")); }
    QLineEdit* newPassword() const
    {
        return registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditVerificationPassword"));
    }
    QLineEdit* newPasswordAgain() const
    {
        return registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditVerificationPasswordAgain"));
    }
    QCheckBox* agree() const { return registPage()->findChild<QCheckBox*>(QStringLiteral("checkBoxReadAndAgree")); }
    QPushButton* sendCode() const
    {
        return registPage()->findChild<QPushButton*>(QStringLiteral("RegistedFrame_m_pushButtonSendCode"));
    }
    VQButton* confirm() const { return dialogButton<VQButton>(registPage(), "dialog_blue"); }

    // The number of recorded login.do requests is how tests tell whether a sign-in started, and
    // how many.
    int loginRequests() const { return api().requests("/account/login.do").size(); }

    std::unique_ptr<OLoginMainDialog> dialog;
};

// ---- Login page -------------------------------------------------------------

TEST_F(PagesTest, WithoutSavedLoginsTheFormIsEmptyAndNothingSignsIn)
{
    open();
    EXPECT_EQ(nameBox()->count(), 0);
    EXPECT_TRUE(nameBox()->currentText().isEmpty());
    EXPECT_TRUE(password()->text().isEmpty());
    EXPECT_FALSE(remember()->isChecked());
    EXPECT_EQ(nameBox()->objectName(), QStringLiteral("ComboxItemValueWidget"));
    // The name box and password field sit 60 px apart vertically (y 30 and 90), each 385 by 46.
    EXPECT_EQ(nameBox()->property("specialWidth").toInt(), 1);
    EXPECT_EQ(nameBox()->geometry(), QRect(30, 30, 385, 46));
    EXPECT_EQ(password()->geometry(), QRect(30, 90, 385, 46));
    EXPECT_TRUE(loginDialog()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(loginDialog()->windowTitle(), QStringLiteral("Kexon"));
    // Past the second after which an automatic sign-in would start.
    EXPECT_TRUE(nothingHappens([&] { return loginRequests() > 0; }, 1300));
    EXPECT_TRUE(signIn()->isEnabled());
}

TEST_F(PagesTest, TheKeyboardStartsOnWhatTheUserFillsInNext)
{
    // The enum's order must match the expected[] array built below, because focused is used as an
    // index into it.
    enum Target { Name, Password, SignIn };
    const struct {
        const char* name;
        QList<UserLoginConfigInfo> saved;
        Target focused;
    } cases[] = {
        {"first start", {}, Name},
        {"signed out, no kept password", {savedLogin("12", "13800138000", "", false, false, true)}, Password},
        {"a kept password", {savedLogin("12", "13800138000", "shown123", true, false, true)}, SignIn},
    };
    // Each case starts from a fresh dialog and only its own saved logins; at the end the dialog is
    // destroyed and the server is given the same default answer SetUp sets, so the next case
    // starts like a new test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearSavedLogins();
        saveLogins(c.saved);
        open();
        // Keyboard focus is only meaningful once the window is active, so the check waits for that
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(loginDialog()));
        QWidget* const expected[] = {nameBox(), password(), signIn()};
        ASSERT_EQ(QApplication::focusWidget(), expected[c.focused]);
        if (c.focused == SignIn) {
            // With a kept password the focus is on the sign-in button, so Return alone must start
            // exactly one attempt.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(waitUntil([&] { return loginRequests() == 1; }));
        } else {
            // What is typed goes in there at once.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("139"));
            EXPECT_EQ(c.focused == Name ? nameBox()->currentText() : password()->text(), QStringLiteral("139"));
        }
        dialog.reset();
        api().reset();
        api().answer("/account/login.do", Reply::json(R"({"success":false,"code":1})"));
    }
}

TEST_F(PagesTest, TheNameBoxTakesElevenDigitsAtMost)
{
    open();
    // Typed keys pass through the box's input rules: the letter and the space are dropped, leaving
    // 21 digits "138001380001380013800", and only the first eleven, "13800138000", are kept.
    QTest::keyClicks(nameBox()->lineEdit(), QStringLiteral("138a0013 80001380013800"));
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("13800138000"));
}

TEST_F(PagesTest, TheNewestSavedLoginIsSelectedAndItsPasswordShownOnlyWhenRemembered)
{
    // Saved 11 then 12, so 12 is newest and listed at index 0; index 1 is therefore login 11.
    saveLogins({savedLogin("11", "13900139000", "hidden12", false),
                savedLogin("12", "13800138000", "shown123", true)});
    open();
    ASSERT_EQ(nameBox()->count(), 2);
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("13800138000"));
    EXPECT_EQ(password()->text(), QStringLiteral("shown123"));
    EXPECT_TRUE(remember()->isChecked());

    // Choosing the older login loads its fields: its password was not remembered, so both the
    // password field and the box come up empty.
    nameBox()->setCurrentIndex(1);
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("13900139000"));
    EXPECT_TRUE(password()->text().isEmpty());
    EXPECT_FALSE(remember()->isChecked());
}

TEST_F(PagesTest, ANameNotSavedClearsThePasswordAndTheRememberBoxes)
{
    // All three flags are set; the signed-out mark keeps an automatic sign-in from starting while
    // the test types.
    saveLogins({savedLogin("12", "13800138000", "shown123", true, true, true)});
    open();
    ASSERT_TRUE(autoLogin()->isChecked());
    // Select all first so the typed text replaces the whole name instead of being added to it.
    nameBox()->lineEdit()->selectAll();
    // "1370" matches no saved name, which is what clears the password and both boxes.
    QTest::keyClicks(nameBox()->lineEdit(), QStringLiteral("1370"));
    EXPECT_TRUE(password()->text().isEmpty());
    EXPECT_FALSE(remember()->isChecked());
    EXPECT_FALSE(autoLogin()->isChecked());

    // Typing the saved name again brings its login back.
    nameBox()->lineEdit()->selectAll();
    // The saved name has to be typed in full, all eleven digits, before its login comes back.
    QTest::keyClicks(nameBox()->lineEdit(), QStringLiteral("13800138000"));
    EXPECT_EQ(password()->text(), QStringLiteral("shown123"));
    EXPECT_TRUE(remember()->isChecked());
}

TEST_F(PagesTest, AutomaticSignInNeedsARememberedPassword)
{
    open();
    // The two boxes are tied one way each: ticking automatic sign-in ticks remember, unticking
    // remember unticks automatic, and ticking remember again leaves automatic off.
    autoLogin()->setChecked(true);
    EXPECT_TRUE(remember()->isChecked());
    remember()->setChecked(false);
    EXPECT_FALSE(autoLogin()->isChecked());
    remember()->setChecked(true);
    EXPECT_FALSE(autoLogin()->isChecked());
}

TEST_F(PagesTest, ASavedAutomaticLoginSignsInAboutOneSecondAfterTheDialogShows)
{
    saveLogins({savedLogin("12", "13800138000", "shown123", true, true)});
    // Started before open(), so the measured time also covers building the dialog; 900 ms leaves
    // some slack below the one-second pause.
    QElapsedTimer clock;
    clock.start();
    open();
    // The button is disabled from the moment the dialog shows while the automatic attempt is
    // pending.
    EXPECT_FALSE(signIn()->isEnabled());
    // Nobody clicks: the sign-in starts by itself, once, after the pause.
    ASSERT_TRUE(waitUntil([&] { return loginRequests() == 1; }));
    EXPECT_GE(clock.elapsed(), 900);

    // The configuration is refreshed first, with no user id yet.
    const QList<Request> pulls = api().requests("/util/info.php");
    ASSERT_EQ(pulls.size(), 1);
    // The configuration pull runs before any sign-in, so its u value is still empty.
    EXPECT_EQ(Request::formValue(pulls.first().query(), QStringLiteral("u")), QString());
    const Request login = api().requests("/account/login.do").first();
    EXPECT_EQ(Request::formValue(login.body, QStringLiteral("loginname")), QStringLiteral("13800138000"));
    EXPECT_EQ(Request::formValue(login.body, QStringLiteral("password")), QStringLiteral("shown123"));

    // Refused: the reason shows in the name box, which is marked, and the
    // form is free again.
    ASSERT_TRUE(waitUntil([&] { return signIn()->isEnabled(); }));
    EXPECT_EQ(tipIn(nameBox()), QStringLiteral("用户名或密码错误"));
    // The error property set to 1 is the mark the name box carries while its tip is shown.
    EXPECT_EQ(nameBox()->property("error").toInt(), 1);
    EXPECT_TRUE(nameBox()->isEnabled());
    EXPECT_TRUE(password()->isEnabled());
    EXPECT_EQ(signIn()->text(), QStringLiteral("登录"));
    // Waits past the pause again: a refused automatic attempt must not be retried by itself.
    EXPECT_TRUE(nothingHappens([&] { return loginRequests() > 1; }, 1300)) << "one automatic attempt per showing";
}

TEST_F(PagesTest, ALoginMarkedSignedOutDoesNotSignInByItself)
{
    // Remembered and automatic, but the signed-out mark is set, and that mark decides.
    saveLogins({savedLogin("12", "13800138000", "shown123", true, true, true)});
    open();
    EXPECT_TRUE(signIn()->isEnabled());
    EXPECT_TRUE(nothingHappens([&] { return loginRequests() > 0; }, 1500));
}

TEST_F(PagesTest, ReturnSignsInOnlyWhileTheButtonIsEnabled)
{
    saveLogins({savedLogin("12", "13800138000", "shown123", true)});
    open();
    // With the button disabled, Return on the page must start nothing; Key_Enter after re-enabling
    // shows the keypad key works the same as Return.
    signIn()->setEnabled(false);
    QTest::keyClick(loginPage(), Qt::Key_Return);
    EXPECT_TRUE(nothingHappens([&] { return loginRequests() > 0; }, 50));
    signIn()->setEnabled(true);
    QTest::keyClick(loginPage(), Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return loginRequests() == 1; }));
}

TEST_F(PagesTest, TheButtonCountsDotsWhileAnAttemptWaits)
{
    saveLogins({savedLogin("12", "13800138000", "shown123", true)});
    Reply slow = Reply::json(R"({"success":false,"code":1})");
    // At 1700 ms the reply takes long enough for several label changes to be sampled every 50 ms.
    slow.delayMs = 1700;
    api().answer("/account/login.do", slow);
    open();
    QStringList texts;
    QTimer sampler;
    // Records a label only when it differs from the last one, so texts holds the sequence of
    // distinct labels.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (texts.isEmpty() || texts.last() != signIn()->text())
            texts << signIn()->text();
    });
    sampler.start(50);
    // The sampler is stopped right after the click and the dotted label must already be recorded,
    // so this relies on click() returning only once the attempt is over, with events processed in
    // the meantime.
    signIn()->click();
    sampler.stop();
    EXPECT_TRUE(texts.contains(QStringLiteral("登录中."))) << texts.join('|').toStdString();
    EXPECT_EQ(signIn()->text(), QStringLiteral("登录"));
}

// Disabled during the attempt, the inputs cannot hold the keyboard; it must
// not end up on the title bar's buttons, where Space would minimise the
// window, but go back where the attempt started.
TEST_F(PagesTest, AfterAFailedAttemptTheKeyboardIsBackWhereItWas)
{
    // The Automatic case starts from the password field, where focus is put before the one-second
    // pause ends.
    enum Start { ReturnOnTheButton, ReturnInThePassword, Automatic };
    const struct {
        const char* name;
        Start start;
    } cases[] = {
        {"Return on the sign-in button", ReturnOnTheButton},
        {"Return in the password field", ReturnInThePassword},
        {"automatic sign-in", Automatic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearSavedLogins();
        // Only the Automatic case saves the login with automatic sign-in on.
        saveLogins({savedLogin("12", "13800138000", "shown123", true, c.start == Automatic)});
        Reply slow = Reply::json(R"({"success":false,"code":1})");
        // A 300 ms delay keeps the inputs disabled long enough for the 20 ms sampler to see where
        // the focus goes.
        slow.delayMs = 300;
        api().answer("/account/login.do", slow);
        open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(loginDialog()));
        QWidget* started = c.start == ReturnOnTheButton ? static_cast<QWidget*>(signIn()) : password();
        started->setFocus(Qt::OtherFocusReason);

        QWidget* const titleBar = loginDialog()->titlebar();
        bool onTitleBar = false;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout,
                         [&] { onTitleBar = onTitleBar || titleBar->isAncestorOf(QApplication::focusWidget()); });
        sampler.start(20);
        if (c.start != Automatic)
            QTest::keyClick(started, Qt::Key_Return);
        // Waits for both the one request and the button being enabled again, which is when focus
        // should have been given back.
        ASSERT_TRUE(waitUntil([&] { return loginRequests() == 1 && signIn()->isEnabled(); }));
        sampler.stop();

        EXPECT_EQ(tipIn(nameBox()), QStringLiteral("用户名或密码错误"));
        EXPECT_FALSE(onTitleBar);
        ASSERT_EQ(QApplication::focusWidget(), started);
        if (c.start == ReturnInThePassword) {
            // The user types the password again.
            password()->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("again12"));
            EXPECT_EQ(password()->text(), QStringLiteral("again12"));
        }
        // The server is reset without a default answer here because the next case sets its own
        // slow reply before opening.
        dialog.reset();
        api().reset();
    }
}

TEST_F(PagesTest, ForgetAndRegisterOpenTheSecondPageInTheirModes)
{
    saveLogins({savedLogin("12", "13800138000", "shown123", true)});
    // Gives the number that the reset page is filled with a registered answer.
    api().answer("/account/checkPhone/13800138000", Reply::json(R"({"success":true})"));
    open();

    // Forget mode: the phone is copied from the name box, the agreement is hidden and the page is
    // 375 high; register mode below leaves the phone empty, shows the agreement and is 430 high.
    forgetButton()->click();
    EXPECT_TRUE(registDialog()->isVisible());
    EXPECT_FALSE(loginDialog()->isVisible());
    EXPECT_EQ(registDialog()->findChild<QLabel*>(QStringLiteral("DlgTitleBar_Lbl"))->text(),
              QStringLiteral("忘记密码"));
    EXPECT_EQ(phone()->text(), QStringLiteral("13800138000"));
    EXPECT_FALSE(agree()->isVisible());
    EXPECT_EQ(newPassword()->placeholderText(), QStringLiteral("新密码"));
    EXPECT_EQ(registPage()->height(), 375);

    // The back button returns without ending the run.
    QSignalSpy closed(dialog.get(), &OLoginMainDialog::closeSignal);
    registDialog()->findChild<QPushButton*>(QStringLiteral("DlgTitleBar_backBtn"))->click();
    EXPECT_TRUE(loginDialog()->isVisible());
    EXPECT_FALSE(registDialog()->isVisible());
    EXPECT_EQ(closed.count(), 0);

    registerButton()->click();
    EXPECT_TRUE(registDialog()->isVisible());
    EXPECT_EQ(registDialog()->findChild<QLabel*>(QStringLiteral("DlgTitleBar_Lbl"))->text(),
              QStringLiteral("注册账户"));
    EXPECT_TRUE(phone()->text().isEmpty());
    EXPECT_TRUE(agree()->isVisible());
    EXPECT_EQ(registPage()->height(), 430);
    // The register click reports its event to the collect service, so the test waits for that
    // request to arrive.
    ASSERT_TRUE(waitUntil([&] { return !api().requests("/2.0/collect/push_static").isEmpty(); }));
    const Request event = api().requests("/2.0/collect/push_static").first();
    EXPECT_EQ(Request::formValue(event.query(), QStringLiteral("event")), QStringLiteral("AccountRegisterClick_PC"));
    EXPECT_EQ(Request::formValue(event.query(), QStringLiteral("page")), QStringLiteral("RegisterWindow"));

    // Its close button ends the run.
    registDialog()->titlebar()->findChild<QPushButton*>(QStringLiteral("close"))->click();
    EXPECT_GE(closed.count(), 1);
}

TEST_F(PagesTest, TheCloseButtonLiftsTheSignedOutMarksAnotherRejectionDoesNot)
{
    // Both logins are marked signed out; 12 is saved last and so listed first.
    saveLogins({savedLogin("11", "13900139000", "", false, false, true),
                savedLogin("12", "13800138000", "shown123", true, true, true)});
    open();
    QSignalSpy closed(dialog.get(), &OLoginMainDialog::closeSignal);
    // reject() emits closeSignal once and leaves every signed-out mark in place.
    loginDialog()->reject();
    EXPECT_EQ(closed.count(), 1);
    for (const UserLoginConfigInfo& login : storedLogins())
        EXPECT_TRUE(login.isCancellation) << qPrintable(login.user);

    dialog.reset();
    open();
    QSignalSpy closedAgain(dialog.get(), &OLoginMainDialog::closeSignal);
    // The title-bar close button emits closeSignal twice and clears the marks, while the order and
    // the kept password stay as they were.
    loginDialog()->titlebar()->findChild<QPushButton*>(QStringLiteral("close"))->click();
    EXPECT_EQ(closedAgain.count(), 2);
    const QList<UserLoginConfigInfo> after = storedLogins();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).user, QStringLiteral("12")) << "the order is kept";
    EXPECT_EQ(after.at(0).password, QStringLiteral("shown123"));
    for (const UserLoginConfigInfo& login : after)
        EXPECT_FALSE(login.isCancellation) << qPrintable(login.user);
}

TEST_F(PagesTest, TheDialogIsPulledUpUntilAWindowOfTheProgramIsActive)
{
    open();
    // The dialog is pulled to the top again and again; the test allows up to six seconds for that
    // to stop.
    EXPECT_TRUE(waitUntil([&] { return !dialog->isBringingToTop(); }, 6000));
    EXPECT_TRUE(QApplication::activeWindow() == nullptr || QApplication::activeWindow() == loginDialog());
}

// ---- Registration and password reset ----------------------------------------

class RegistrationTest : public PagesTest
{
protected:
    // Opens the login dialog, then switches to the second page in register mode.
    void openRegistration()
    {
        open();
        registerButton()->click();
        ASSERT_TRUE(registDialog()->isVisible());
    }
    // The name box text set before pressing forget is what fills the reset page's phone field; the
    // default leaves it empty.
    void openReset(const QString& name = QString())
    {
        open();
        nameBox()->setCurrentText(name);
        forgetButton()->click();
        ASSERT_TRUE(registDialog()->isVisible());
    }
    void fill(const QString& phoneText, const QString& pass, const QString& again, const QString& codeText)
    {
        phone()->setText(phoneText);
        newPassword()->setText(pass);
        newPasswordAgain()->setText(again);
        code()->setText(codeText);
    }
    // Sets the countdown's step interval in milliseconds; with 20 ms the 60 steps take about 1.2
    // s, well inside the test's 5000 ms wait.
    void setCountdown(int ms) { static_cast<RegistedFrame*>(registPage())->setCountdownInterval(ms); }
};

TEST_F(RegistrationTest, ARegisteredNumberIsToldAtTheEleventhDigitAndGetsNoCode)
{
    api().answer("/account/checkPhone/13800138000", Reply::json(R"({"success":true})"));
    openRegistration();
    // Ten digits: no lookup is made yet, so the send button stays disabled.
    QTest::keyClicks(phone(), QStringLiteral("1380013800"));
    EXPECT_FALSE(sendCode()->isEnabled());
    EXPECT_TRUE(api().requests("/account/checkPhone/13800138000").isEmpty());
    // The eleventh digit triggers exactly one lookup, and its registered answer shows the tip at
    // once.
    QTest::keyClicks(phone(), QStringLiteral("0"));
    EXPECT_EQ(api().requests("/account/checkPhone/13800138000").size(), 1);
    EXPECT_EQ(tipIn(phone()), QStringLiteral("该手机号已注册，你可以尝试直接登录"));
    EXPECT_EQ(phone()->property("error").toInt(), 1);
    EXPECT_TRUE(sendCode()->isEnabled());

    // Send stays enabled for a registered number, but pressing it shows a second tip and sends no
    // SMS.
    sendCode()->click();
    EXPECT_EQ(tipIn(phone()), QStringLiteral("该手机号已注册，请直接登录！"));
    EXPECT_TRUE(api().smsRequests(QStringLiteral("sendSms")).isEmpty());
}

TEST_F(RegistrationTest, AResetForAnUnregisteredNumberGetsNoCode)
{
    // In reset mode, lookup code 3 stands for an unregistered number, which is refused.
    api().answer("/account/checkPhone/13700137000", Reply::json(R"({"success":false,"code":3})"));
    openReset();
    phone()->setText(QStringLiteral("13700137000"));
    EXPECT_EQ(tipIn(phone()), QStringLiteral("手机号输入有误，请检查后再试"));
    sendCode()->click();
    EXPECT_TRUE(api().smsRequests(QStringLiteral("sendSms")).isEmpty());
}

TEST_F(RegistrationTest, ConfirmChecksTheFormInOrder)
{
    api().answer("/account/checkPhone/13700137000", Reply::json(R"({"success":false,"code":0})"));
    openRegistration();
    const QString weak = QStringLiteral("密码为8-16位数字\"字母\"特殊字符组成，至少包含其中两种！");

    // The fields are checked in this order: phone, password strength, repeated password,
    // agreement, code. 16612345678 fails on the first, so nothing after it is reported.
    fill(QStringLiteral("16612345678"), QStringLiteral("abcd1234"), QStringLiteral("abcd1234"), QString());
    confirm()->click();
    EXPECT_EQ(tipIn(phone()), QStringLiteral("手机号输入有误，请检查后再试"));

    // Each one fails the strength rule: letters only, a space inside, and spaces only.
    for (const QString& pass : {QStringLiteral("abcdefgh"), QStringLiteral("abcd 1234"), QStringLiteral("        ")}) {
        fill(QStringLiteral("13700137000"), pass, pass, QString());
        confirm()->click();
        EXPECT_EQ(tipIn(newPassword()), weak) << qPrintable(pass);
        EXPECT_EQ(newPassword()->property("error").toInt(), 1);
    }

    // The two passwords differ only in the last character.
    fill(QStringLiteral("13700137000"), QStringLiteral("abcd1234"), QStringLiteral("abcd1235"), QString());
    confirm()->click();
    EXPECT_EQ(tipIn(newPasswordAgain()), QStringLiteral("确认密码输入有误，请检查后再试！"));

    fill(QStringLiteral("13700137000"), QStringLiteral("abcd1234"), QStringLiteral("abcd1234"), QStringLiteral("123456"));
    confirm()->click();
    // With the agreement unticked, the tip is shown on the widget named layoutWidget.
    EXPECT_EQ(tipIn(registPage()->findChild<QWidget*>(QStringLiteral("layoutWidget"))), QStringLiteral("请先阅读协议"));

    // No code was ever sent.
    agree()->setChecked(true);
    // The code is checked last; since no send was ever made, neither verifySms nor signup.do is
    // called.
    confirm()->click();
    EXPECT_EQ(tipIn(code()), QStringLiteral("验证码输入有误，请检查后再试"));
    EXPECT_EQ(code()->property("error").toInt(), 1);
    EXPECT_TRUE(api().smsRequests(QStringLiteral("verifySms")).isEmpty());
    EXPECT_TRUE(api().requests("/account/signup.do").isEmpty());
}

TEST_F(RegistrationTest, TheSendButtonCountsDownAndAnExpiredCodeFreesIt)
{
    api().answer("/account/checkPhone/13700137000", Reply::json(R"({"success":false,"code":0})"));
    api().answerSms(QStringLiteral("sendSms"), Reply::json(R"({"error":0,"content":{"seq_id":"S-1"}})"));
    // The verify error 105 is shown as the expired-code tip later in this test.
    api().answerSms(QStringLiteral("verifySms"), Reply::json(R"({"error":105})"));
    openRegistration();
    setCountdown(20);
    phone()->setText(QStringLiteral("13700137000"));
    sendCode()->click();
    ASSERT_EQ(api().smsRequests(QStringLiteral("sendSms")).size(), 1);
    EXPECT_FALSE(sendCode()->isEnabled());
    // The first tick should arrive within a second, turning the label to 59s.
    ASSERT_TRUE(waitUntil([&] { return sendCode()->text() == QStringLiteral("重发短信 59s"); }, 1000));
    // code_wait_time is 1 while the countdown runs and 0 once the button is free again.
    EXPECT_EQ(sendCode()->property("code_wait_time").toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return sendCode()->isEnabled(); }, 5000));
    EXPECT_EQ(sendCode()->text(), QStringLiteral("重发验证短信"));
    EXPECT_EQ(sendCode()->property("code_wait_time").toInt(), 0);

    // Send again, then confirm with a code that has expired.
    setCountdown(1000);
    sendCode()->click();
    ASSERT_FALSE(sendCode()->isEnabled());
    // fill() sets the phone field again, which the comment below says stops the countdown, hence
    // the second send.
    fill(QStringLiteral("13700137000"), QStringLiteral("abcd1234"), QStringLiteral("abcd1234"), QStringLiteral("123456"));
    // Changing the phone stopped the countdown; start it again from a send.
    sendCode()->click();
    ASSERT_FALSE(sendCode()->isEnabled());
    agree()->setChecked(true);
    code()->setText(QStringLiteral("123456"));
    newPassword()->setText(QStringLiteral("abcd1234"));
    newPasswordAgain()->setText(QStringLiteral("abcd1234"));
    confirm()->click();
    EXPECT_EQ(tipIn(code()), QStringLiteral("该验证码已失效"));
    // The expired code frees the send button within 1.5 s, much sooner than 60 one-second steps.
    EXPECT_TRUE(waitUntil([&] { return sendCode()->isEnabled(); }, 1500));
}

TEST_F(RegistrationTest, ASecondPressWhileARequestWaitsSendsNothingMore)
{
    api().answer("/account/checkPhone/13700137000", Reply::json(R"({"success":false,"code":0})"));
    // The send reply is delayed 600 ms; the presses at 200, 300 and 400 ms all arrive while it
    // waits.
    Reply slow = Reply::json(R"({"error":0,"content":{"seq_id":"S-1"}})");
    slow.delayMs = 600;
    api().answerSms(QStringLiteral("sendSms"), slow);
    openRegistration();
    phone()->setText(QStringLiteral("13700137000"));
    newPassword()->setText(QStringLiteral("abcd1234"));
    newPasswordAgain()->setText(QStringLiteral("abcd1234"));
    agree()->setChecked(true);
    code()->setText(QStringLiteral("123456"));

    // Presses that come while the send waits for its reply.
    QTimer::singleShot(200, [this] { sendCode()->click(); });
    QTimer::singleShot(300, [this] { confirm()->click(); });
    // invokeMethod calls the page's sendCode slot by name, past the disabled button, so the guard
    // is tested on the page itself.
    QTimer::singleShot(400, [this] { QMetaObject::invokeMethod(registPage(), "sendCode"); });
    sendCode()->click();
    // Watches for 700 ms for a second send or any verify request.
    EXPECT_TRUE(nothingHappens(
        [&] {
            return api().smsRequests(QStringLiteral("sendSms")).size() > 1
                   || !api().smsRequests(QStringLiteral("verifySms")).isEmpty();
        },
        700));
    EXPECT_EQ(api().smsRequests(QStringLiteral("sendSms")).size(), 1);

    // And the other way round: a send while the confirm waits.
    Reply slowVerify = Reply::json(R"({"error":7})");
    slowVerify.delayMs = 600;
    api().answerSms(QStringLiteral("verifySms"), slowVerify);
    QTimer::singleShot(200, [this] { QMetaObject::invokeMethod(registPage(), "sendCode"); });
    QTimer::singleShot(300, [this] { confirm()->click(); });
    confirm()->click();
    EXPECT_TRUE(nothingHappens(
        [&] {
            return api().smsRequests(QStringLiteral("verifySms")).size() > 1
                   || api().smsRequests(QStringLiteral("sendSms")).size() > 1;
        },
        700));
    EXPECT_EQ(api().smsRequests(QStringLiteral("verifySms")).size(), 1);
}

class CompletedRegistrationTest : public RegistrationTest
{
protected:
    // Each completed flow needs these answers: 13700137000 unregistered, 13800138000 registered,
    // and success from the SMS service, signup and password change.
    void SetUp() override
    {
        RegistrationTest::SetUp();
        api().answer("/account/checkPhone/13700137000", Reply::json(R"({"success":false,"code":0})"));
        api().answer("/account/checkPhone/13800138000", Reply::json(R"({"success":true})"));
        api().answerSms(QStringLiteral("sendSms"), Reply::json(R"({"error":0,"content":{"seq_id":"S-9"}})"));
        api().answerSms(QStringLiteral("verifySms"), Reply::json(R"({"error":0})"));
        api().answer("/account/signup.do", Reply::json(R"({"success":true})"));
        api().answer("/account/modifyPassword.do", Reply::json(R"({"success":true})"));
    }

    // The same steps serve both modes: the agreement is only ticked when visible, and it is hidden
    // in reset mode.
    void complete(const QString& phoneText)
    {
        phone()->setText(phoneText);
        sendCode()->click();
        // A fatal failure here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_EQ(api().smsRequests(QStringLiteral("sendSms")).size(), 1);
        code()->setText(QStringLiteral("042911"));
        // "n3wpass&1" mixes letters, digits and a symbol, so it passes the strength rule.
        newPassword()->setText(QStringLiteral("n3wpass&1"));
        newPasswordAgain()->setText(QStringLiteral("n3wpass&1"));
        if (agree()->isVisible())
            agree()->setChecked(true);
        confirm()->click();
    }
};

TEST_F(CompletedRegistrationTest, ARegistrationSignsInAtOnceWithTheNewAccount)
{
    // Constructed before the dialog opens, so the whole flow is logged into it.
    LogCapture log;
    openRegistration();
    complete(QStringLiteral("13700137000"));

    const QList<Request> signups = api().requests("/account/signup.do");
    ASSERT_EQ(signups.size(), 1);
    EXPECT_EQ(Request::formValue(signups.first().body, QStringLiteral("verifycode")), QStringLiteral("042911"));
    ASSERT_EQ(loginRequests(), 1) << "the sign-in starts by itself";
    const Request login = api().requests("/account/login.do").first();
    EXPECT_EQ(Request::formValue(login.body, QStringLiteral("loginname")), QStringLiteral("13700137000"));
    EXPECT_EQ(Request::formValue(login.body, QStringLiteral("password")), QStringLiteral("n3wpass&1"));
    EXPECT_TRUE(loginDialog()->isVisible());
    EXPECT_FALSE(registDialog()->isVisible());
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("13700137000"));
    // Several collect events can be recorded, the register click first, so the test looks for the
    // finish event among all of them.
    ASSERT_TRUE(waitUntil([&] {
        for (const Request& event : api().requests("/2.0/collect/push_static"))
            if (Request::formValue(event.query(), QStringLiteral("event")) == QStringLiteral("AccountRegisterFinish_PC"))
                return true;
        return false;
    }));

    // Nothing the user typed as a secret reached the log.
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("n3wpass")));
    EXPECT_FALSE(log.contains(QStringLiteral("042911")));
}

TEST_F(CompletedRegistrationTest, AResetReturnsToTheLoginPageWithoutSigningIn)
{
    // The name box text carries the number into the reset page.
    openReset(QStringLiteral("13800138000"));
    complete(QStringLiteral("13800138000"));
    ASSERT_EQ(api().requests("/account/modifyPassword.do").size(), 1);
    // A reset returns to the login page but, unlike a registration, starts no sign-in.
    EXPECT_EQ(loginRequests(), 0);
    EXPECT_TRUE(loginDialog()->isVisible());
    EXPECT_FALSE(registDialog()->isVisible());
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("13800138000"));
}

TEST_F(CompletedRegistrationTest, ARefusedRegistrationShowsTheServiceTextAsItIs)
{
    // The refusal carries markup in msg; the tip must show that text unchanged, and the second
    // page stays open.
    api().answer("/account/signup.do",
                 Reply::json(R"({"success":false,"code":9,"msg":"<h2 style='color:red'>该手机号已被占用</h2>"})"));
    openRegistration();
    complete(QStringLiteral("13700137000"));
    EXPECT_EQ(tipIn(phone()), QStringLiteral("<h2 style='color:red'>该手机号已被占用</h2>"));
    EXPECT_EQ(loginRequests(), 0);
    EXPECT_TRUE(registDialog()->isVisible());
}

} // namespace
