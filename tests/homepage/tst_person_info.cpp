// The personal information card over the real address book, against the
// fake backend, with the HTTP test server as the avatar host.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"

#include "ComboBoxFrm.h"
#include "ComboxItemValueWidget.h"
#include "ContactBook.h"
#include "ContactRecords.h"
#include "DynamicComboxItemValueWidget.h"
#include "LineEditItemValueWidget.h"
#include "PersonInfo/BusinessCard.h"
#include "PersonDialogs.h"
#include "PersonInfo/PersonInfo.h"
#include "PictureFunctions.h"
#include "LocationDlg.h"
#include "Session/UserSession.h"
#include "ShellPages.h"
#include "DataDefine.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "VQStaticDialog.h"

#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// The environment's fake backend and HTTP server are shared by all tests, which is why TearDown
// puts their replies and handler back.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }
TestHttpServer& http() { return AppDataEnvironment::http(); }

using Card = std::unique_ptr<IBusinessCard, IBaseReleaser>;

// An 8 by 8 solid-colour PNG in memory; different colours give different bytes, so a fresh
// download can be told from the cached file.
QByteArray pngBytes(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The form's parts, found by what they are.
template <class Field>
Field* field(QWidget* form, const QString& name)
{
    // Matches on the field's name(), its keyword, not on objectName; the first match wins and
    // nullptr comes back if none matches.
    for (Field* widget : form->findChildren<Field*>())
        if (widget->name() == name)
            return widget;
    return nullptr;
}

LineEditItemValueWidget* lineField(QWidget* form, const char* name)
{
    return field<LineEditItemValueWidget>(form, QString::fromLatin1(name));
}

ComboxItemValueWidget* comboField(QWidget* form, const char* name)
{
    return field<ComboxItemValueWidget>(form, QString::fromLatin1(name));
}

// The first descendant VQLabel whose object name is "VQLabel", which these tests take as the
// location label.
VQLabel* locationLabel(QWidget* form)
{
    return form->findChild<VQLabel*>(QStringLiteral("VQLabel"));
}

// Found by its visible text, so changing the button's caption breaks these lookups; nullptr if no
// button has it.
VQButton* okButton(QWidget* form)
{
    for (VQButton* button : form->findChildren<VQButton*>())
        if (button->text() == QStringLiteral("确定"))
            return button;
    return nullptr;
}

QStringList itemsOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class PersonInfoTest : public ::testing::Test
{
protected:
    // Signs the user in and, unless told not to, inserts the user's own row with phone
    // 13700000000, which the own-card test later finds in the request; the insert is expected to
    // return no rows.
    void signIn(const QString& user, bool withOwnRecord = true)
    {
        m_user = user;
        ASSERT_TRUE(UserSession::instance().initialize(user));
        if (withOwnRecord) {
            ASSERT_EQ(sqliteRows(AppDataEnvironment::database(user),
                                 QStringLiteral("insert into tb_users (f_uin, f_name, f_phone) values ('%1', '赵六', "
                                                "'13700000000')")
                                     .arg(user)),
                      QStringList());
        }
        // Clears recorded traffic after sign-in, so tests count only requests their own steps
        // make.
        backend().clear();
        http().clearRequests();
    }

    // The session, the replies of the three commands and the HTTP handler outlive a test, so each
    // is reset here.
    void TearDown() override
    {
        UserSession::instance().unInitialize();
        for (int command : {CmdUserData, CmdSaveCard, CmdFriendCard})
            backend().setReply(command, fake::Reply());
        http().setHandler(nullptr);
    }

    // A card as the backend gives it.
    static pb_user_t_info profile(int uin, const char* name, const char* company = "", const char* province = "",
                                  const char* city = "")
    {
        pb_user_t_info info;
        info.set_f_uin(uin);
        info.set_f_name(name);
        // The phone is "137" followed by the uin, for example 71001 gives "13771001".
        info.set_f_phone("137" + std::to_string(uin));
        info.set_f_company(company);
        info.set_f_province(province);
        info.set_f_city(city);
        return info;
    }

    static Card cardOf(const pb_user_t_info& info)
    {
        // Card releases the card through IBaseReleaser when it leaves scope.
        Card card(createBusinessCard());
        card->fromPb(info);
        return card;
    }

    static void ownCardIs(const pb_user_t_info& info)
    {
        pb_clt_t_user reply;
        *reply.mutable_f_info() = info;
        // One's own card comes back in f_info of the user-data reply.
        backend().setReply(CmdUserData, fake::Reply::message(reply));
    }

    static void friendCardIs(const pb_user_t_info& info)
    {
        pb_clt_t_user reply;
        *reply.mutable_f_friend_info() = info;
        // Another user's card comes back in f_friend_info of the friend-card reply.
        backend().setReply(CmdFriendCard, fake::Reply::message(reply));
    }

    // "keyword=value" pairs of the saved cards.
    static QStringList savedFields()
    {
        // Each save request's arguments alternate keyword and value; for
        // ["fName","张三","fCompany","建工集团"] this yields "fName=张三" and "fCompany=建工集团", and an
        // unpaired last argument is dropped.
        QStringList fields;
        for (const fake::Request& request : backend().requests(CmdSaveCard)) {
            const QStringList args = request.args();
            for (int i = 0; i + 1 < args.size(); i += 2)
                fields << args.at(i) + QLatin1Char('=') + args.at(i + 1);
        }
        return fields;
    }

    // The card's form as the bottom half of its dialog, which Ok closes.
    static PersonInfo* cardIn(VQStaticDialog& dialog, IBusinessCard* card)
    {
        // The form is parented to the dialog; only its accept signal closes the dialog, so a
        // failed save leaves it open.
        auto* form = new PersonInfo(card, &dialog);
        dialog.setBottomHalf(form);
        QObject::connect(form, &PersonInfo::accept, &dialog, &QDialog::accept);
        return form;
    }

    QString m_user;
    // The tests read its banners, notices and modals lists and queue answers for the next modal
    // dialog with answerNext.
    DialogDriver driver;
};

// Checks run name first, then company: a one-character name is refused before an empty company is
// looked at; nothing is sent or accepted until both pass.
TEST_F(PersonInfoTest, AShortNameThenAnEmptyCompanyAreRefusedInThatOrder)
{
    signIn(QStringLiteral("71001"));
    Card card = cardOf(profile(71001, "张"));
    PersonInfo form(card.get(), nullptr);
    QSignalSpy saved(&form, &PersonInfo::accept);

    okButton(&form)->click();
    EXPECT_EQ(driver.banners, QStringList{"个人昵称长度不能小于2位！"});
    lineField(&form, "f_name")->setText(QStringLiteral("张三"));
    okButton(&form)->click();
    EXPECT_EQ(driver.banners, (QStringList{"个人昵称长度不能小于2位！", "公司名称长度不能小于2位！"}));
    EXPECT_TRUE(backend().requests(CmdSaveCard).isEmpty());
    EXPECT_EQ(saved.count(), 0);

    lineField(&form, "f_company")->setText(QStringLiteral("建工集团"));
    okButton(&form)->click();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(savedFields().contains(QStringLiteral("fName=张三")));
    EXPECT_TRUE(savedFields().contains(QStringLiteral("fCompany=建工集团")));
    // A successful save also writes the new name back into the card object.
    EXPECT_EQ(card->name(), QStringLiteral("张三"));
}

TEST_F(PersonInfoTest, AFailedSaveKeepsTheFormOpen)
{
    signIn(QStringLiteral("71002"));
    // Code 1 makes the save fail, which must show one banner and keep the dialog visible after
    // exactly one request.
    backend().setReply(CmdSaveCard, fake::Reply::code(1));
    Card card = cardOf(profile(71002, "李四", "建工集团"));
    VQStaticDialog dialog(nullptr);
    PersonInfo* form = cardIn(dialog, card.get());
    dialog.show();
    okButton(form)->click();
    EXPECT_EQ(driver.banners, QStringList{"保存个人信息失败!"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(backend().requests(CmdSaveCard).size(), 1);
}

TEST_F(PersonInfoTest, TheLocationShowsTheCardsPlaceAndTheChosenOne)
{
    signIn(QStringLiteral("72001"));
    Card nowhere = cardOf(profile(72001, "王五"));
    PersonInfo blank(nowhere.get(), nullptr);
    // With no province or city the label shows its placeholder text.
    EXPECT_EQ(locationLabel(&blank)->text(), QStringLiteral("所在地"));

    Card placed = cardOf(profile(72001, "王五", "建工集团", "江苏", "南京"));
    PersonInfo form(placed.get(), nullptr);
    EXPECT_EQ(locationLabel(&form)->text(), QStringLiteral("江苏 南京"));

    const QString province = DataDefine::provinces().at(1);
    const QString city = DataDefine::cities(province).at(0);
    QStringList presets;
    driver.answerNext([&](QDialog* dialog) {
        auto* location = qobject_cast<LocationDlg*>(dialog);
        ASSERT_NE(location, nullptr);
        QString p, c, a;
        location->getLocation(p, c, a);
        presets << p << c;
        location->setLocation(province, city, QString());
        location->accept();
    });
    form.onShowLocationDlg();
    EXPECT_EQ(driver.modals.count(QStringLiteral("LocationDlg")), 1);
    // The picker's address is empty, yet a third space-joined part still follows, hence the
    // trailing space.
    EXPECT_EQ(locationLabel(&form)->text(), province + QLatin1Char(' ') + city + QLatin1Char(' '));
    EXPECT_EQ(placed->province(), province);
    EXPECT_EQ(placed->city(), city);
    // The card is updated at once, but nothing is sent before Ok.
    EXPECT_TRUE(backend().requests(CmdSaveCard).isEmpty()) << "saved with the card on Ok only";

    okButton(&form)->click();
    EXPECT_TRUE(savedFields().contains(QStringLiteral("fProvince=") + province));
    EXPECT_TRUE(savedFields().contains(QStringLiteral("fCity=") + city));
}

// Keyboard walk: Space on the pencil enables the name edit and moves focus to it; Tab disables it
// again and returns focus to the pencil, then Tab runs through company, company type, job type and
// location, and Space on Ok saves.
TEST_F(PersonInfoTest, EveryFieldIsReachedAndUsedByKeyboard)
{
    signIn(QStringLiteral("72101"));
    Card card = cardOf(profile(72101, "王", "建工集团"));
    VQStaticDialog dialog(nullptr);
    PersonInfo* form = cardIn(dialog, card.get());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto press = [&](Qt::Key key) { QTest::keyClick(focused(), key); };

    // The pencil comes first; Space hands the keyboard to the name.
    auto* pencil = form->findChild<VQLabel*>(QStringLiteral("labelEditName"));
    ASSERT_EQ(focused(), pencil);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focused() == lineField(form, "f_name"); }));
    QTest::keyClicks(focused(), QStringLiteral("Wang Wu"));
    press(Qt::Key_Tab);
    EXPECT_FALSE(lineField(form, "f_name")->isEnabled());
    ASSERT_EQ(focused(), pencil) << "back where the edit began";

    const QList<QWidget*> order{lineField(form, "f_company"), comboField(form, "f_company_type"),
                                comboField(form, "f_job_type"), locationLabel(form)};
    for (QWidget* next : order) {
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), next) << next->objectName().toStdString();
    }

    // The location's picker opens by Space.
    driver.answerNext(Answers::accept);
    press(Qt::Key_Space);
    // The picker is accepted with its defaults, which must give the card a province; the wait
    // covers the modal loop.
    ASSERT_TRUE(waitUntil([&] { return !card->province().isEmpty(); })) << driver.modals.join(',').toStdString();
    EXPECT_EQ(driver.modals.count(QStringLiteral("LocationDlg")), 1);
    // Activation is handed back by hand, as the desktop would after the modal closes.
    QApplication::setActiveWindow(&dialog); // as the desktop gives it back the keyboard
    ASSERT_EQ(focused(), locationLabel(form));

    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), okButton(form));
    press(Qt::Key_Space);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << driver.banners.join('|').toStdString();
    EXPECT_TRUE(savedFields().contains(QStringLiteral("fName=Wang Wu")));
    EXPECT_TRUE(savedFields().contains(QStringLiteral("fProvince=") + card->province()));
}

TEST_F(PersonInfoTest, TheJobChoicesFollowTheCompanyType)
{
    signIn(QStringLiteral("73001"));
    pb_user_t_info info = profile(73001, "孙七", "建工集团");
    // The stored type is a code; the combo shows its display text and keeps the stored job.
    info.set_f_company_type("job_construction");
    info.set_f_job_type("安全员");
    Card card = cardOf(info);
    PersonInfo form(card.get(), nullptr);
    ComboxItemValueWidget* type = comboField(&form, "f_company_type");
    ComboxItemValueWidget* job = comboField(&form, "f_job_type");
    EXPECT_EQ(type->currentText(), QStringLiteral("施工单位"));
    EXPECT_EQ(job->currentText(), QStringLiteral("安全员"));
    EXPECT_TRUE(itemsOf(job).contains(QStringLiteral("施工员")));

    type->setCurrentIndex(type->findText(QStringLiteral("监理单位")));
    // Switching the type replaces the job list with that type's jobs and drops the chosen job.
    EXPECT_EQ(itemsOf(job), (QStringList{"工作岗位", "总监理工程师", "专业监理工程师", "监理员", "其他"}));
    EXPECT_FALSE(job->value().isValid()) << "no job is taken for the user";

    // Index 0 is the placeholder, which names no list and empties the jobs.
    type->setCurrentIndex(0); // the placeholder: no list named
    EXPECT_EQ(job->count(), 0);
}

// One's own card is fetched once with the signed-in user's phone from tb_users, opens editable,
// and Ok both saves and hands back the edited card.
TEST_F(PersonInfoTest, OnesOwnCardIsEditableAndSavedOnOk)
{
    signIn(QStringLiteral("74001"));
    ownCardIs(profile(74001, "周八", "建工集团"));
    bool editable = false;
    driver.answerNext([&](QDialog* dialog) {
        auto* form = dialog->findChild<PersonInfo*>();
        ASSERT_NE(form, nullptr);
        editable = okButton(form)->isEnabled() && lineField(form, "f_company")->isEnabled();
        lineField(form, "f_company")->setText(QStringLiteral("新公司"));
        okButton(form)->click();
    });
    std::shared_ptr<IBusinessCard> card;
    EXPECT_TRUE(showBusinessCard(QStringLiteral("74001"), card, nullptr));
    EXPECT_TRUE(editable);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->company(), QStringLiteral("新公司"));
    ASSERT_EQ(backend().requests(CmdUserData).size(), 1);
    EXPECT_TRUE(backend().requests(CmdUserData).at(0).args().contains(QStringLiteral("13700000000")))
        << "the card is asked for by the signed-in user's phone";
    EXPECT_TRUE(savedFields().contains(QStringLiteral("fCompany=新公司")));
}

TEST_F(PersonInfoTest, CancellingTheOwnCardGivesNothingBack)
{
    signIn(QStringLiteral("74002"));
    ownCardIs(profile(74002, "吴九", "建工集团"));
    driver.answerNext(Answers::reject);
    std::shared_ptr<IBusinessCard> card;
    EXPECT_FALSE(showBusinessCard(QStringLiteral("74002"), card, nullptr));
    EXPECT_EQ(card, nullptr);

    driver.answerNext(Answers::reject);
    Card direct = cardOf(profile(74002, "吴九"));
    // editBusinessCard takes the released card; a rejected dialog returns nullptr without saving.
    EXPECT_EQ(editBusinessCard(nullptr, direct.release()), nullptr) << "released, not leaked";
    EXPECT_TRUE(backend().requests(CmdSaveCard).isEmpty());
}

TEST_F(PersonInfoTest, TheProgramsDialogSlotRunsTheCard)
{
    // The title bar reaches the card only through the page registry.
    signIn(QStringLiteral("74101"));
    ownCardIs(profile(74101, "孙七", "建工集团"));
    // Installs the card dialog into the page registry that runBusinessCardDialog calls.
    registerPersonDialogs();
    driver.answerNext(Answers::reject);
    // currentUserInfo gives a const pointer while runBusinessCardDialog takes a non-const one.
    auto* me = const_cast<SimpleUserInfo*>(ContactBook::currentUserInfo());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(ShellPages::runBusinessCardDialog(me, nullptr), nullptr) << "cancelled";
    EXPECT_EQ(driver.modals.size(), 1) << "the card dialog ran";
    EXPECT_TRUE(driver.notices.isEmpty()) << driver.notices.join(' ').toStdString();
    // Clears the registration so later tests do not reach this dialog.
    ShellPages::setBusinessCardDialog({});
}

TEST_F(PersonInfoTest, AnotherUsersCardIsReadOnly)
{
    signIn(QStringLiteral("75001"));
    friendCardIs(profile(75002, "郑十", "监理公司", "江苏", "苏州"));
    QStringList enabled;
    driver.answerNext([&](QDialog* dialog) {
        auto* form = dialog->findChild<PersonInfo*>();
        ASSERT_NE(form, nullptr);
        // Lists every enabled line edit, combo box, push button or label as class:objectName, so
        // any editable control left enabled shows up in the failure message.
        for (QWidget* widget : form->findChildren<QWidget*>())
            if (widget->isEnabled() && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)
                                        || qobject_cast<QPushButton*>(widget) || qobject_cast<QLabel*>(widget)))
                enabled << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(':')
                               + widget->objectName();
        dialog->reject();
    });
    std::shared_ptr<IBusinessCard> card;
    EXPECT_TRUE(showBusinessCard(QStringLiteral("75002"), card, nullptr));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), QStringLiteral("郑十"));
    // Only the avatar stays enabled (a picture, not a field).
    EXPECT_EQ(enabled, QStringList{"PictureFileWdt:PictureLabel"}) << enabled.join(' ').toStdString();
    EXPECT_EQ(backend().requests(CmdFriendCard).size(), 1);
}

TEST_F(PersonInfoTest, AFailedFetchPrompts)
{
    // Signed in without an own record, so fetching one's own card fails before any dialog opens.
    signIn(QStringLiteral("76001"), false);
    std::shared_ptr<IBusinessCard> card;
    // One's own card with no record of the signed-in user.
    EXPECT_FALSE(showBusinessCard(QStringLiteral("76001"), card, nullptr));
    // A failing friend fetch gives a second, different notice and leaves the card null.
    backend().setReply(CmdFriendCard, fake::Reply::code(1));
    EXPECT_FALSE(showBusinessCard(QStringLiteral("76009"), card, nullptr));
    EXPECT_EQ(card, nullptr);
    EXPECT_EQ(driver.notices, (QStringList{"获取个人信息失败!", "获取个人信息失败，有可能是网络的问题!"}));
    EXPECT_TRUE(driver.modals.isEmpty()) << "no card dialog";
}

TEST_F(PersonInfoTest, TheAvatarShowsTheCachedPictureAndFetchesTheCurrentOne)
{
    signIn(QStringLiteral("77001"));
    const QByteArray fresh = pngBytes(Qt::red);
    http().setHandler([fresh](const TestHttpServer::Request& request) {
        if (request.path().startsWith("/cdn/head/"))
            return TestHttpServer::Reply{200, {{"Content-Type", "image/png"}}, fresh};
        return TestHttpServer::Reply::withStatus(404);
    });
    // A blue PNG is planted at the avatar's cache path, and the server answers any /cdn/head/
    // request with a red one; loading must request the picture and, eventually, replace the cached
    // bytes with the fresh ones.
    const QString cached = avatarFilePath(QStringLiteral("77001"));
    QDir().mkpath(QFileInfo(cached).absolutePath());
    QFile old(cached);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(pngBytes(Qt::blue));
    old.close();

    Card card = cardOf(profile(77001, "冯十一"));
    PersonInfo form(card.get(), nullptr);
    form.loadAvatar();
    ASSERT_TRUE(http().waitForRequests(1));
    EXPECT_TRUE(http().requests().at(0).path().startsWith("/cdn/head/"));
    EXPECT_TRUE(waitUntil([&] {
        QFile file(cached);
        return file.open(QIODevice::ReadOnly) && file.readAll() == fresh;
    }));
}

} // namespace
