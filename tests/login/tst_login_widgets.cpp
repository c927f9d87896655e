// The small pieces the login pages are made of: the input rules of the
// registration form, the in-field error tip, and the fields and labels.
#include "LoginTestSupport.h"

#include "WaitUntil.h"
#include "details/InputRules.h"
#include "details/OLabel.h"
#include "details/OLoginNameLineEdit.h"
#include "details/OPassWordLineEdit.h"
#include "details/OToolTip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(InputRules, MobileNumbers)
{
    struct Row { const char* text; bool valid; };
    const Row rows[] = {
        {"13800138000", true},  {"14512345678", true},  {"17012345678", true},  {"18912345678", true},
        {"15012345678", true},  {"15912345678", true},  {"15412345678", false}, {"16612345678", false},
        {"12345678901", false}, {"1380013800", false},  {"138001380000", false}, {"1380013800a", false},
        {"", false},            {"13800138000\n", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(InputRules::isMobilePhone(QString::fromUtf8(row.text)), row.valid) << row.text;
}

TEST(InputRules, StrongPasswords)
{
    struct Row { const char* text; bool strong; };
    const Row rows[] = {
        {"abcdefgh", false},        // letters only
        {"12345678", false},        // digits only
        {"!@#$%^&*", false},        // others only
        {"abcd1234", true},         {"1234!@#$", true},   {"abcd!@#$", true},
        {"abc12", false},           // too short
        {"abcd 1234", false},       // a space
        {"abcd\t1234", false},      // a tab
        {"密码密码1234", true},      // letters of another script count as other characters
        {"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(InputRules::isStrongPassword(QString::fromUtf8(row.text)), row.strong) << row.text;
}

TEST(InputRules, DigitsAndBlanks)
{
    EXPECT_TRUE(InputRules::isDigits(QStringLiteral("042911")));
    EXPECT_FALSE(InputRules::isDigits(QString()));
    EXPECT_FALSE(InputRules::isDigits(QStringLiteral("04 911")));
    EXPECT_FALSE(InputRules::isDigits(QStringLiteral("٤٢")));
    EXPECT_TRUE(InputRules::isBlank(QString()));
    EXPECT_TRUE(InputRules::isBlank(QStringLiteral(" \t\r\n")));
    EXPECT_FALSE(InputRules::isBlank(QStringLiteral("  x ")));
}

class ToolTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(445, 300);
        first = new QLineEdit(&form);
        first->setGeometry(30, 30, 385, 45);
        second = new QLineEdit(&form);
        second->setGeometry(30, 90, 385, 45);
        row = new QWidget(&form);
        row->setGeometry(30, 150, 385, 32);
        rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(QStringLiteral("a"), row));
        rowLayout->addWidget(new QLabel(QStringLiteral("b"), row));
        rowLayout->addStretch();
        form.show();
        QApplication::processEvents();
    }

    bool tipShown() const { return tip.label() && tip.label()->isVisible(); }

    QWidget form;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QWidget* row = nullptr;
    QHBoxLayout* rowLayout = nullptr;
    OToolTip tip;
};

TEST_F(ToolTipTest, ATipShowsInsideItsFieldForTwoSecondsAndClearsTheMark)
{
    first->setProperty("error", 1);
    // Timed from before the tip shows: the checks below may take a while on a
    // loaded machine, and that time counts towards the two seconds too.
    QElapsedTimer shown;
    shown.start();
    tip.showTip(QStringLiteral("手机号输入有误"), first);
    first->setProperty("error", 1); // the caller marks the field after showing
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(tip.label()->parentWidget(), first);
    EXPECT_EQ(tip.label()->text(), QStringLiteral("手机号输入有误"));
    // Right-aligned inside the field, 30 pixels from its right edge.
    waitUntil([&] { return tip.label()->geometry().right() == first->width() - 30 - 1; });
    EXPECT_EQ(tip.label()->geometry().right(), first->width() - 30 - 1);

    ASSERT_TRUE(waitUntil([&] { return !tipShown(); }, 4000));
    // Two seconds, give or take the timer's coarseness.
    EXPECT_GE(shown.elapsed(), 1850);
    EXPECT_EQ(first->property("error").toInt(), 0);
}

TEST_F(ToolTipTest, ASecondTipReplacesTheFirstAndRestartsTheTime)
{
    tip.showTip(QStringLiteral("first"), first);
    // Half the first tip's time goes by.
    EXPECT_TRUE(nothingHappens([&] { return !tipShown(); }, 1000));
    first->setProperty("error", 1);
    QElapsedTimer shown;
    shown.start();
    tip.showTip(QStringLiteral("second"), second);
    // The tip moves; the earlier field's mark is its owner's to clear.
    EXPECT_EQ(first->property("error").toInt(), 1);
    EXPECT_EQ(tip.label()->parentWidget(), second);
    EXPECT_EQ(tip.label()->text(), QStringLiteral("second"));
    ASSERT_TRUE(waitUntil([&] { return !tipShown(); }, 4000));
    EXPECT_GE(shown.elapsed(), 1850) << "the second tip keeps its full two seconds";
}

TEST_F(ToolTipTest, ATipInALayoutLeavesTheMarkOfItsFieldToTheCaller)
{
    tip.showTip(QStringLiteral("first"), first);
    second->setProperty("error", 1); // marked by the caller, not by the tip
    tip.showTipInLayout(QStringLiteral("请先阅读协议"), rowLayout, 2);
    EXPECT_EQ(rowLayout->indexOf(tip.label()), 2);
    EXPECT_TRUE(tipShown());
    first->setProperty("error", 1);
    tip.hideTooTip();
    EXPECT_EQ(rowLayout->indexOf(tip.label()), -1);
    // Only the target of the last field tip is cleared.
    EXPECT_EQ(first->property("error").toInt(), 0);
    EXPECT_EQ(second->property("error").toInt(), 1);
}

TEST_F(ToolTipTest, ALongTextWrapsWithinFortyFivePercentOfTheField)
{
    const QString text = QStringLiteral("密码为8-16位数字\"字母\"特殊字符组成，至少包含其中两种！");
    tip.showTip(text, first);
    const int limit = int(0.45 * first->width());
    EXPECT_EQ(tip.label()->maximumWidth(), limit);
    EXPECT_TRUE(tip.label()->wordWrap());

    tip.showTip(QStringLiteral("短"), first);
    EXPECT_LT(tip.label()->maximumWidth(), limit);
}

TEST(LoginFields, LabelsAndLineEdits)
{
    OLabel label;
    QSignalSpy clicked(&label, &OLabel::clicked);
    QTest::mousePress(&label, Qt::LeftButton);
    QTest::mousePress(&label, Qt::RightButton);
    QTest::mousePress(&label, Qt::MiddleButton);
    EXPECT_EQ(clicked.count(), 3);

    OPassWordLineEdit password;
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    EXPECT_EQ(password.objectName(), QStringLiteral("OPassWordLineEdit"));
    QTest::keyClicks(&password, QStringLiteral("abcdefghij1234567890"));
    EXPECT_EQ(password.text(), QStringLiteral("abcdefghij123456"));

    OLoginNameLineEdit phone;
    QTest::keyClicks(&phone, QStringLiteral("138a0013 8000999"));
    EXPECT_EQ(phone.text(), QStringLiteral("13800138000"));
    EXPECT_EQ(phone.placeholderText(), QStringLiteral("手机号"));
}

} // namespace
