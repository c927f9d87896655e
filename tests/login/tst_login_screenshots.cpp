// Pictures of the login dialog, the registration page in both of its modes
// and the user agreement, written to <build>/screenshots/ for a look by eye.
// Runs under Xvfb when the build machine has it.
#include "LoginTestSupport.h"

#include "WaitUntil.h"
#include "details/AccountClient.h"
#include "details/OLoginMainDialog.h"
#include "details/OShowRightWidgetControler.h"
#include "details/RegistedFrame.h"
#include "details/UserAgreementView.h"

#include "AppLoaders.h"
#include "BraskSettings.h"
#include "ComboxItemValueWidget.h"
#include "VQButton.h"
#include "VQStaticDialog.h"
#include "ControlLook.h"
#include "Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using Reply = TestHttpServer::Reply;

// The window as it sits on a plain desktop, so the rounded panel and its
// shadow show.
void save(QWidget* window, const QString& name)
{
    const QImage desktop = onBackdrop(window);
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(desktop.save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));
}

class LoginScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(services.server().isListening());
        writeLoginConfiguration(folder.path(), services);
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        loadStyleSheet(QString());
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
        AccountClient::releaseInstance();
    }
    void TearDown() override
    {
        dialog.reset();
        AccountClient::releaseInstance();
        qApp->setStyleSheet(QString());
    }

    void open()
    {
        dialog = std::make_unique<OLoginMainDialog>();
        OShowRightWidgetControler::instance().setDialog(dialog.get());
        ASSERT_TRUE(waitUntil([&] { return dialog->loginDialog()->isVisible(); }));
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    }

    QWidget* loginPage() const { return dialog->loginDialog()->findChild<QWidget*>(QStringLiteral("OLoginWidget")); }
    RegistedFrame* registPage() const { return dialog->registDialog()->findChild<RegistedFrame*>(); }
    QPushButton* loginButton(const QString& text) const
    {
        for (QPushButton* button : loginPage()->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    // A login saved on this machine; with a password, one remembered.
    static void saveLogin(const QString& user, const QString& phone, const QString& password = QString())
    {
        UserLoginConfigInfo login;
        login.user = user;
        login.phone = phone;
        login.password = password;
        login.rememberPassword = !password.isEmpty();
        BraskSettings().saveLoginInfo(login);
    }

    TempProgramFolder folder;
    AccountServices services;
    std::unique_ptr<OLoginMainDialog> dialog;
};

TEST_F(LoginScreenshots, LoginDialogWithSavedLoginsAndAnErrorTip)
{
    saveLogin(QStringLiteral("107650"), QStringLiteral("13912345678"));
    saveLogin(QStringLiteral("107651"), QStringLiteral("13800138000"), QStringLiteral("abcd1234"));
    services.answer("/account/login.do", Reply::json(R"({"success":false,"code":1})"));

    open();
    EXPECT_EQ(loginPage()->findChild<ComboxItemValueWidget*>()->height(), 46);
    save(dialog->loginDialog(), QStringLiteral("login_dialog"));

    loginButton(QStringLiteral("登录"))->click();
    ASSERT_TRUE(waitUntil([&] {
        for (QLabel* label : loginPage()->findChildren<QLabel*>(QStringLiteral("OToolTip_m_label")))
            if (label->isVisible())
                return true;
        return false;
    }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    save(dialog->loginDialog(), QStringLiteral("login_dialog_error"));
}

// A sign-in that gets no answer, or one that is no JSON, ends with the
// network text in the name box: when the attempt is over, the orange text
// stands inside the box, whole, in the shipped look with the Chinese texts.
TEST_F(LoginScreenshots, ASignInWithoutAUsableAnswerEndsWithTheNetworkTextInTheNameBox)
{
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("language/chinese/KXUIUtility.qm")));
    loadLanguage(QStringLiteral("chinese"));
    saveLogin(QStringLiteral("107651"), QStringLiteral("13800138000"), QStringLiteral("abcd1234"));
    open();
    QPushButton* signIn = loginButton(QStringLiteral("登录"));
    QWidget* nameBox = loginPage()->findChild<ComboxItemValueWidget*>();
    ASSERT_TRUE(signIn && nameBox);

    const struct
    {
        const char* name;
        Reply reply;
    } cases[] = {
        {"never", Reply::noAnswer()},
        {"malformed", Reply::json(R"({"success":fal)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.answer("/account/login.do", c.reply);
        signIn->click();
        ASSERT_TRUE(waitUntil([&] { return signIn->isEnabled() && signIn->text() == QStringLiteral("登录"); }));
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
        QLabel* tip = nameBox->findChild<QLabel*>(QStringLiteral("OToolTip_m_label"));
        ASSERT_TRUE(tip && tip->isVisible());
        EXPECT_EQ(tip->text(), QStringLiteral("由于网络原因登录失败，请检查网络后再试"));
        EXPECT_TRUE(nameBox->rect().contains(tip->geometry())) << tip->geometry().x() << "," << tip->geometry().y();
        // The text's own pixels, inside the box's orange "error" border.
        const QImage inside = nameBox->grab().toImage().copy(nameBox->rect().adjusted(4, 4, -4, -4));
        EXPECT_GT(warningColourPixels(inside), 100);
        save(dialog->loginDialog(), QStringLiteral("login_dialog_network_%1").arg(QLatin1String(c.name)));
        tip->hide(); // the next case shows it afresh
    }
}

TEST_F(LoginScreenshots, RegistrationInBothModes)
{
    services.answer("/account/checkPhone/13700137000", Reply::json(R"({"success":false,"code":0})"));
    services.answerSms(QStringLiteral("sendSms"), Reply::json(R"({"error":0,"content":{"seq_id":"S-1"}})"));
    open();
    loginButton(QStringLiteral("注册"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->registDialog()->isVisible(); }));
    QTest::keyClicks(registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditPass")), QStringLiteral("13700137000"));
    QPushButton* sendCode = registPage()->findChild<QPushButton*>(QStringLiteral("RegistedFrame_m_pushButtonSendCode"));
    sendCode->click();
    // Two ticks of the countdown, from 60 seconds.
    ASSERT_TRUE(waitUntil([&] { return sendCode->text().endsWith(QStringLiteral(" 58s")); }));
    registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditVerificationCode"))->setText(QStringLiteral("042911"));
    registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditVerificationPassword"))->setText(QStringLiteral("abcd1234"));
    registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditVerificationPasswordAgain"))->setText(QStringLiteral("abcd12"));
    registPage()->findChild<QPushButton*>()->setFocus();
    // Confirm shows why the form is refused: the two passwords differ.
    registPage()->findChild<VQButton*>()->click();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    save(dialog->registDialog(), QStringLiteral("registration"));

    dialog->backToLogin();
    services.answer("/account/checkPhone/13800138000", Reply::json(R"({"success":true})"));
    loginButton(QStringLiteral("忘记密码"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->registDialog()->isVisible(); }));
    registPage()->findChild<QLineEdit*>(QStringLiteral("lineEditPass"))->setText(QStringLiteral("13800138000"));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    save(dialog->registDialog(), QStringLiteral("password_reset"));
}

TEST_F(LoginScreenshots, UserAgreement)
{
    UserAgreementView view(nullptr);
    bool loaded = false;
    QObject::connect(view.view(), &QWebView::loadFinished, [&](bool ok) { loaded = ok; });
    view.show();
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return view.view()->page()->mainFrame()->toPlainText().contains(QStringLiteral("隐私")); }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    save(&view, QStringLiteral("user_agreement"));

    // The page scrolls with the program's scroll bar: the strip at its right
    // edge shows a thin handle on white, no arrows.
    const QImage page = view.view()->grab().toImage();
    EXPECT_EQ(ControlLook::scrollBarFaults(page.copy(page.width() - 8, 0, 8, page.height()), Qt::white),
              QStringList());
}

} // namespace
