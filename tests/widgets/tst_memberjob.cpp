/*
 * Tests for the member pickers and member lines of a job, driven through real Qt widgets found by
 * object name. A Page hosts MemberJobEditFrm pickers inside its own layout, buttonOf finds a
 * member button anywhere on that page by its "uid" property, and cellOf reads the grid cell that
 * button occupies. The picker tests cover shortened names, refused users, grid placement,
 * selection order and exclusive picking across jobs. The MemberJobFrm tests cover the joined
 * member line, its empty states, very large jobs and the add button. Displayed texts of buttons,
 * tool tips and labels are read through ShownText.
 */
#include "MemberJobEditFrm.h"
#include "MemberJobFrm.h"
#include "ShownText.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A page that holds pickers in its own layout, as the member list does.
struct Page
{
    // The layout belongs to widget and is deleted with it; pickers added later are nested in it.
    Page() { layout = new QVBoxLayout(&widget); }
    // The picker is passed to addLayout, so it is itself a layout: its buttons and label end up as
    // children of widget, not of the picker. The Page keeps ownership through widget.
    MemberJobEditFrm* picker(bool single, const QString& job)
    {
        auto* picker = new MemberJobEditFrm(single, job, &widget);
        layout->addLayout(picker);
        return picker;
    }
    QWidget widget;
    QVBoxLayout* layout;
};

// Searches every descendant of the page, not one picker, for buttons named MemberJobEditFrm_Member
// and matches the "uid" property. Returns nullptr when no button matches, which the callers assert
// against before using the result.
QAbstractButton* buttonOf(QWidget& page, const QString& uid)
{
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>(QStringLiteral("MemberJobEditFrm_Member")))
        if (button->property("uid").toString() == uid)
            return button;
    return nullptr;
}

// Reads the position from the first QGridLayout found under the picker. The point is built as x =
// column, y = row, so every expected point below reads (column, row).
QPoint cellOf(MemberJobEditFrm* picker, QWidget* button)
{
    auto* grid = picker->findChild<QGridLayout*>();
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
    return QPoint(column, row);
}

} // namespace

// Each case is added under a fresh uid to a multi-pick picker and then to a single-pick picker. A
// name of nine characters shows its first five plus "..." and keeps the full name as tool tip,
// while one of eight shows whole with no tool tip. Surrogate pairs, "&" and markup all count as
// plain characters.
TEST(MemberJobEditFrm, LongNamesAreShortenedWithTheFullNameAsToolTip)
{
    struct Case {
        QString name;
        QString shown;
        QString toolTip;
    };
    const Case cases[] = {
        {QStringLiteral("一二三四五六七八九"), QStringLiteral("一二三四五..."), QStringLiteral("一二三四五六七八九")},
        {QStringLiteral("一二三四五六七八"), QStringLiteral("一二三四五六七八"), QString()},
        {QStringLiteral("Li"), QStringLiteral("Li"), QString()},
        // Names are never markup.
        {QStringLiteral("<b>张三丰</b>"), QStringLiteral("<b>张三..."), QStringLiteral("<b>张三丰</b>")},
        // Characters of two UTF-16 units count once and are never cut in half.
        {QStringLiteral("😀😀😀😀😀😀😀😀😀"), QStringLiteral("😀😀😀😀😀..."), QStringLiteral("😀😀😀😀😀😀😀😀😀")},
        {QStringLiteral("😀😀😀😀😀"), QStringLiteral("😀😀😀😀😀"), QString()},
        // "&" is part of the name, no shortcut mark.
        {QStringLiteral("A&B"), QStringLiteral("A&B"), QString()},
        {QStringLiteral("R&D部&&质检组"), QStringLiteral("R&D部&..."), QStringLiteral("R&D部&&质检组")},
        // Controls of direction go, a pile of marks is cut.
        {QStringLiteral("\u202E王工"), QStringLiteral("王工"), QString()},
        {QStringLiteral("\u202E一二三四五六七八九"), QStringLiteral("一二三四五..."), QStringLiteral("一二三四五六七八九")},
        {"e" + QString(40, QChar(0x0301)), "e" + QString(4, QChar(0x0301)), QString()},
    };
    for (const bool single : {false, true}) {
        Page page;
        MemberJobEditFrm* picker = page.picker(single, QStringLiteral("施工员"));
        int id = 0;
        for (const Case& c : cases) {
            // The uids run 1, 2, 3 and so on, so no case is refused as a repeat of an earlier one.
            const QString uid = QString::number(++id);
            picker->addUser(uid, c.name, false);
            QAbstractButton* button = buttonOf(page.widget, uid);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(ShownText::ofButton(button), c.shown);
            // An "&" in a name must not turn into a keyboard mnemonic of the button.
            EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << qPrintable(c.name);
            EXPECT_EQ(ShownText::ofToolTip(button->toolTip()), c.toolTip);
            button->setChecked(true);
            // The name map holds the shortened text as shown, not the full name kept in the tool
            // tip.
            EXPECT_EQ(picker->getSelectUserName().value(uid), c.shown) << qPrintable(c.name);
            // In the multi-pick picker checks would pile up, so each button is unchecked before
            // the next case.
            if (!single)
                button->setChecked(false);
        }
    }
}

// A uid already present, an empty uid and an empty name are each ignored. Of the four calls only
// the first adds a button, and because that user was added checked, getSelectUsers reports it.
TEST(MemberJobEditFrm, RefusesEmptyAndRepeatedUsers)
{
    Page page;
    MemberJobEditFrm* picker = page.picker(false, QStringLiteral("施工员"));
    picker->addUser(QStringLiteral("1"), QStringLiteral("张三"), true);
    picker->addUser(QStringLiteral("1"), QStringLiteral("李四"), true);
    picker->addUser(QString(), QStringLiteral("王五"), true);
    picker->addUser(QStringLiteral("2"), QString(), true);
    // Counts every button on the page, so a refused user must not leave even a hidden button
    // behind.
    const QList<QAbstractButton*> buttons = page.widget.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("张三"));
    EXPECT_EQ(picker->getSelectUsers(), QStringList{QStringLiteral("1")});
}

// Buttons fill a grid three columns wide: user i goes to column i % 3 and row i / 3. For example,
// user 4 lands at (1, 1) and user 6 at (0, 2).
TEST(MemberJobEditFrm, ThreeButtonsToARowAndClearStartsAgain)
{
    Page page;
    MemberJobEditFrm* picker = page.picker(false, QStringLiteral("施工员"));
    for (int i = 0; i < 7; ++i)
        picker->addUser(QString::number(i), QStringLiteral("user%1").arg(i), false);
    const QPoint expected[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cellOf(picker, buttonOf(page.widget, QString::number(i))), expected[i]) << i;
    // The buttons live on the page the layout sits on.
    EXPECT_EQ(buttonOf(page.widget, QStringLiteral("0"))->parentWidget(), &page.widget);

    // The multi-pick picker uses QCheckBox buttons. Clearing removes them and restarts placement,
    // so the next user lands at (0, 0) again.
    picker->clearUserList();
    EXPECT_TRUE(page.widget.findChildren<QCheckBox*>().isEmpty());
    picker->addUser(QStringLiteral("0"), QStringLiteral("again"), false);
    EXPECT_EQ(cellOf(picker, buttonOf(page.widget, QStringLiteral("0"))), QPoint(0, 0));
}

// Selection order follows the order users were added, not the order they were checked: checking c
// and then b still yields b, c. "Bernhardine" has eleven letters and appears as "Bernh..." in the
// name map.
TEST(MemberJobEditFrm, CheckedUsersComeInTheOrderAdded)
{
    Page page;
    MemberJobEditFrm* picker = page.picker(false, QStringLiteral("施工员"));
    picker->addUser(QStringLiteral("a"), QStringLiteral("Anna"), false);
    picker->addUser(QStringLiteral("b"), QStringLiteral("Bernhardine"), false);
    picker->addUser(QStringLiteral("c"), QStringLiteral("Carl"), false);
    buttonOf(page.widget, QStringLiteral("c"))->setChecked(true);
    buttonOf(page.widget, QStringLiteral("b"))->setChecked(true);
    EXPECT_EQ(picker->getSelectUsers(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    const QHash<QString, QString> names = picker->getSelectUserName();
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(QStringLiteral("b")), QStringLiteral("Bernh..."));
}

// Single-pick pickers use radio buttons. A user added with checked true still starts unchecked, so
// nothing is selected before a click.
TEST(MemberJobEditFrm, OnePickAcrossJobsWithRadioButtons)
{
    Page page;
    MemberJobEditFrm* first = page.picker(true, QStringLiteral("施工员"));
    MemberJobEditFrm* second = page.picker(true, QStringLiteral("监理"));
    first->addUser(QStringLiteral("1"), QStringLiteral("张三"), true); // radio buttons start unchecked
    first->addUser(QStringLiteral("2"), QStringLiteral("李四"), false);
    second->addUser(QStringLiteral("3"), QStringLiteral("王五"), false);
    EXPECT_TRUE(first->getSelectUsers().isEmpty());
    // The member list relays each picker's choice to every picker.
    for (MemberJobEditFrm* from : {first, second})
        for (MemberJobEditFrm* to : {first, second})
            QObject::connect(from, &MemberJobEditFrm::userSelected, to, &MemberJobEditFrm::onUserSelected);
    // Only first's emissions are counted. Clicking user 2 must emit exactly once, even though
    // first also receives its own choice back through onUserSelected from the relay.
    QSignalSpy selected(first, &MemberJobEditFrm::userSelected);

    buttonOf(page.widget, QStringLiteral("2"))->click();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(first->getSelectUsers(), QStringList{QStringLiteral("2")});

    // The click in second is relayed to first, which drops its pick because uid 3 is not one of
    // its users.
    buttonOf(page.widget, QStringLiteral("3"))->click();
    EXPECT_TRUE(first->getSelectUsers().isEmpty());
    EXPECT_EQ(second->getSelectUsers(), QStringList{QStringLiteral("3")});
    EXPECT_EQ(second->getSelectUserName().value(QStringLiteral("3")), QStringLiteral("王五"));
}

// Calls onUserSelected directly, with no relay. A uid the picker holds becomes its pick, and a uid
// it lacks clears its pick. This holds even when the buttons have different parent widgets.
TEST(MemberJobEditFrm, SelectionReachesPickersOnOtherWidgetsToo)
{
    // Pickers on two different widgets are not one exclusive group.
    QWidget left, right;
    MemberJobEditFrm first(true, QStringLiteral("a"), &left);
    MemberJobEditFrm second(true, QStringLiteral("b"), &right);
    first.addUser(QStringLiteral("1"), QStringLiteral("one"), false);
    second.addUser(QStringLiteral("2"), QStringLiteral("two"), false);
    first.onUserSelected(QStringLiteral("1"));
    second.onUserSelected(QStringLiteral("1"));
    EXPECT_EQ(first.getSelectUsers(), QStringList{QStringLiteral("1")});
    first.onUserSelected(QStringLiteral("2"));
    second.onUserSelected(QStringLiteral("2"));
    EXPECT_TRUE(first.getSelectUsers().isEmpty());
    EXPECT_EQ(second.getSelectUsers(), QStringList{QStringLiteral("2")});
}

// setJobType renames the label named MemberJobEditFrm_Lbl. Deleting the picker must also delete
// that label and its buttons, although they are children of the page widget rather than of the
// picker.
TEST(MemberJobEditFrm, JobLabelAndDestruction)
{
    Page page;
    MemberJobEditFrm* picker = page.picker(false, QStringLiteral("施工员"));
    picker->addUser(QStringLiteral("1"), QStringLiteral("张三"), false);
    picker->setJobType(QStringLiteral("监理"));
    EXPECT_EQ(picker->getJobType(), QStringLiteral("监理"));
    EXPECT_EQ(page.widget.findChild<VQLabel*>(QStringLiteral("MemberJobEditFrm_Lbl"))->text(), QStringLiteral("监理"));
    delete picker;
    EXPECT_TRUE(page.widget.findChildren<QAbstractButton*>().isEmpty());
    EXPECT_EQ(page.widget.findChild<VQLabel*>(QStringLiteral("MemberJobEditFrm_Lbl")), nullptr);
}

// Job and member names compare as shown text. Markup stays literal, names are joined by 、, and the
// U+202E in front of 王五 is dropped, so only the plain name remains.
TEST(MemberJobFrm, JobsAndNamesShowAsText)
{
    const QString job = QStringLiteral("<i>施工员</i>");
    MemberJobFrm frame(job);
    frame.addUser(QStringLiteral("1"), QStringLiteral("<b>张三</b>"));
    frame.addUser(QStringLiteral("2"), QStringLiteral("<img src=\"x.png\">"));
    // A control of direction in one name cannot reorder the names after it.
    frame.addUser(QStringLiteral("3"), QStringLiteral("\u202E王五"));
    frame.addUser(QStringLiteral("4"), QStringLiteral("赵六"));
    EXPECT_EQ(ShownText::ofLabel(frame.findChild<VQLabel*>(QStringLiteral("MemberJobFrm_Lbl"))), job);
    EXPECT_EQ(ShownText::ofLabel(frame.findChild<VQLabel*>(QStringLiteral("MemberJobFrm_MemLbl"))),
              QStringLiteral("<b>张三</b>、<img src=\"x.png\">、王五、赵六"));

    Page page;
    page.picker(true, job);
    EXPECT_EQ(ShownText::ofLabel(page.widget.findChild<VQLabel*>(QStringLiteral("MemberJobEditFrm_Lbl"))), job);
}

// Before any add the line shows one empty text and after clearUserList another. Both are gray, and
// the line turns black once a member is shown.
TEST(MemberJobFrm, MemberLineAndEmptyStates)
{
    MemberJobFrm frame(QStringLiteral("施工员"));
    auto* line = frame.findChild<VQLabel*>(QStringLiteral("MemberJobFrm_MemLbl"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("This job is nobody, click button to add now"));
    EXPECT_TRUE(line->styleSheet().contains(QStringLiteral("color:gray")));

    frame.clearUserList();
    EXPECT_EQ(line->text(), QStringLiteral("岗位空缺，快去添加同事加入吧"));
    EXPECT_TRUE(line->styleSheet().contains(QStringLiteral("color:gray")));
    frame.addUser(QStringLiteral("1"), QStringLiteral("张三"));
    EXPECT_EQ(line->text(), QStringLiteral("张三"));
    EXPECT_TRUE(line->styleSheet().contains(QStringLiteral("color:black")));
    frame.addUser(QStringLiteral("2"), QStringLiteral("李四"));
    // Both the repeated uid 2 and the empty uid are refused, so the line stays at two names and
    // two ids.
    frame.addUser(QStringLiteral("2"), QStringLiteral("又一个"));
    frame.addUser(QString(), QStringLiteral("无名"));
    EXPECT_EQ(line->text(), QStringLiteral("张三、李四"));
    EXPECT_EQ(frame.getUserIdList().size(), 2);

    const QString styled = line->styleSheet();
    QHash<QString, QString> users;
    users.insert(QStringLiteral("7"), QStringLiteral("赵六"));
    users.insert(QStringLiteral("8"), QStringLiteral("钱七"));
    // setUserList replaces the members and joins the names with ',' in the QHash's own order,
    // matching values() and keys() pair by pair. It leaves the line's style sheet exactly as it
    // was.
    frame.setUserList(users);
    const QStringList names = line->text().split(QLatin1Char(','));
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names, QStringList(users.values()));
    EXPECT_EQ(frame.getUserIdList(), QStringList(users.keys()));
    EXPECT_EQ(line->styleSheet(), styled);
}

// Every member is kept, but the line lists at most kShownNames names. When there are more, it ends
// with " and so on, N members". A single name is cut to kShownCharacters letters plus "...". In
// the 400-member case and in the kShownNames case the list ends at 成员49.
TEST(MemberJobFrm, AJobOfHundredsListsItsFirstNamesAndHowManyItHas)
{
    const auto shownOf = [](MemberJobFrm& frame) {
        // Zero-width spaces are stripped first, so the expected texts need not contain them.
        return frame.findChild<VQLabel*>(QStringLiteral("MemberJobFrm_MemLbl"))->text().remove(QChar(0x200B));
    };
    const QString longName(10000, QLatin1Char('x'));
    const QString cutName = QString(MemberJobFrm::kShownCharacters, QLatin1Char('x')) + QStringLiteral("...");
    const struct {
        const char* what;
        int members;
        QString firstName;
        QString shown;
    } cases[] = {
        {"four hundred", 400, QString(), QStringLiteral("、成员49 and so on, 400 members")},
        {"exactly as many as listed", MemberJobFrm::kShownNames, QString(), QStringLiteral("、成员49")},
        {"one name of ten thousand letters", 1, longName, cutName},
        {"a long name and others", 3, longName, cutName + QStringLiteral(" and so on, 3 members")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemberJobFrm frame(QStringLiteral("施工员"));
        for (int i = 0; i < c.members; ++i)
            frame.addUser(QString::number(i), i == 0 && !c.firstName.isEmpty() ? c.firstName
                                                                              : QStringLiteral("成员%1").arg(i));
        EXPECT_EQ(frame.getUserIdList().size(), c.members) << "every member is kept";
        const QString shown = shownOf(frame);
        EXPECT_TRUE(shown.endsWith(c.shown)) << shown.right(80).toStdString();
        // Splitting on 、 must never give more parts than kShownNames.
        EXPECT_LE(shown.split(QStringLiteral("、")).size(), MemberJobFrm::kShownNames);
    }

    MemberJobFrm frame(QStringLiteral("施工员"));
    QHash<QString, QString> users;
    for (int i = 0; i < 300; ++i)
        users.insert(QString::number(i), QStringLiteral("成员%1").arg(i));
    frame.setUserList(users);
    const QString count = QStringLiteral(" and so on, 300 members");
    ASSERT_TRUE(shownOf(frame).endsWith(count));
    // With 300 users given through setUserList, the part before the count text splits on ',' into
    // exactly kShownNames names.
    EXPECT_EQ(shownOf(frame).chopped(count.size()).split(QLatin1Char(',')).size(), MemberJobFrm::kShownNames);
}

// The add button emits addBtnClicked with the current job type, here the one set after
// construction. setEditable(false) hides the button and switches the empty text to a variant
// without the invitation to add; setEditable(true) shows the button again.
TEST(MemberJobFrm, AddButtonReportsTheJobAndFollowsEditable)
{
    MemberJobFrm frame(QStringLiteral("施工员"));
    auto* add = frame.findChild<VQButton*>(QStringLiteral("MemberJobFrm_Btn"));
    ASSERT_NE(add, nullptr);
    QSignalSpy spy(&frame, &MemberJobFrm::addBtnClicked);
    frame.setJobType(QStringLiteral("监理"));
    add->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("监理"));

    frame.setEditable(false);
    EXPECT_TRUE(add->isHidden());
    EXPECT_EQ(frame.findChild<VQLabel*>(QStringLiteral("MemberJobFrm_MemLbl"))->text(),
              QStringLiteral("This job is nobody."));
    frame.setEditable(true);
    EXPECT_FALSE(add->isHidden());
}
