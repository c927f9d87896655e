// The calendar drop-down editor and the date field with arrows.
#include "KXDateTimeEdit.h"
#include "LocalClock.h"
#include "ODateModifyControl.h"
#include "TempProgramFolder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// "Now" is 10 March 2026, 09:30.
class DateEditors : public ::testing::Test
{
protected:
    // Pins LocalClock before each test, so every list and default built from "now" comes from
    // 2026-03-10 09:30:20. TearDown clears the source again so the pinned time does not reach
    // other tests.
    void SetUp() override
    {
        // The 20 seconds let the time-mode check below show that the editor drops seconds and
        // keeps 09:30.
        LocalClock::setSource([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 30, 20)); });
    }
    void TearDown() override { LocalClock::setSource(nullptr); }

    // The five boxes in layout order: year, month, day, hour, minute.
    static QList<QComboBox*> boxes(const KXDateTimeEdit& edit)
    {
        QList<QComboBox*> list;
        // Collects every layout item in order. An item whose widget is no QComboBox comes back as
        // null, so callers check the count before indexing.
        for (int i = 0; i < edit.layout()->count(); ++i)
            list << qobject_cast<QComboBox*>(edit.layout()->itemAt(i)->widget());
        return list;
    }
    static QList<int> numbers(const QComboBox* box)
    {
        QList<int> list;
        // Reads the value kept under Qt::UserRole rather than the shown text, so unit suffixes
        // such as "Year" do not affect the numbers.
        for (int i = 0; i < box->count(); ++i)
            list << box->itemData(i, Qt::UserRole).toInt();
        return list;
    }
    static QList<int> range(int first, int last)
    {
        QList<int> list;
        // Both ends are inclusive: range(1, 12) gives twelve values, and a first greater than last
        // gives an empty list.
        for (int n = first; n <= last; ++n)
            list << n;
        return list;
    }
};

} // namespace

TEST_F(DateEditors, BoxesFollowTheCalendarAroundNow)
{
    KXDateTimeEdit dateOnly;
    EXPECT_EQ(dateOnly.objectName(), QStringLiteral("no_border"));
    const QList<QComboBox*> b = boxes(dateOnly);
    ASSERT_EQ(b.size(), 5);
    // With now in 2026 the first year is 2026 - 20 = 2006. Fifty ahead would be 2076, so the list
    // ends at 2037 instead.
    EXPECT_EQ(numbers(b[0]), range(2006, 2037)) << "twenty back, at most 2037 ahead";
    EXPECT_EQ(numbers(b[1]), range(1, 12));
    EXPECT_EQ(numbers(b[2]), range(1, 31));
    EXPECT_EQ(numbers(b[3]), range(0, 23));
    EXPECT_EQ(numbers(b[4]), range(0, 59));
    // The default constructor builds all five boxes but hides hour and minute.
    EXPECT_TRUE(b[3]->isHidden());
    EXPECT_TRUE(b[4]->isHidden());
    EXPECT_EQ(b[0]->currentText(), QStringLiteral("2026Year")) << "a unit in date-only mode (untranslated here)";
    EXPECT_EQ(dateOnly.date(), QDate(2026, 3, 10));

    KXDateTimeEdit withTime(QStringLiteral("TaskInfoFrm_deadline"), false, nullptr);
    EXPECT_EQ(withTime.objectName(), QStringLiteral("TaskInfoFrm_deadline"));
    EXPECT_EQ(boxes(withTime)[0]->currentText(), QStringLiteral("2026")) << "numbers only with a time";
    EXPECT_EQ(boxes(withTime)[0]->property("no_padding").toInt(), 1);
    EXPECT_EQ(withTime.dateTime(), QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    EXPECT_FALSE(boxes(withTime)[3]->isHidden());

    // The year list is built at construction, so the clock is moved first. From 1980 the list runs
    // from 1960 to 1980 + 50 = 2030, which is below the 2037 limit.
    LocalClock::setSource([] { return QDateTime(QDate(1980, 6, 1), QTime(8, 0)); });
    KXDateTimeEdit early(false, nullptr);
    EXPECT_EQ(numbers(boxes(early)[0]), range(1960, 2030)) << "fifty ahead";
}

TEST_F(DateEditors, TheDayBoxHoldsTheDaysOfTheChosenMonth)
{
    KXDateTimeEdit edit(false, nullptr);
    const QList<QComboBox*> b = boxes(edit);
    const struct {
        QDate date;
        int days;
    } cases[] = {{QDate(2028, 2, 5), 29}, {QDate(2027, 2, 5), 28}, {QDate(2026, 4, 5), 30}, {QDate(2026, 12, 5), 31}};
    // The day box is rebuilt on every setDate: February has 29 days in 2028 and 28 in 2027, April
    // has 30 and December has 31.
    for (const auto& c : cases) {
        edit.setDate(c.date);
        EXPECT_EQ(b[2]->count(), c.days) << qPrintable(c.date.toString());
        EXPECT_EQ(edit.date(), c.date);
    }

    // Choosing another month starts its days at 1.
    edit.setDate(QDate(2026, 1, 31));
    // Index 1 is February because months are listed from 1. The day falls to 1 although January 31
    // was shown.
    b[1]->setCurrentIndex(1);
    EXPECT_EQ(b[2]->count(), 28);
    EXPECT_EQ(edit.date(), QDate(2026, 2, 1));

    // Choosing another year keeps the day, within the month's days.
    edit.setDate(QDate(2028, 2, 29));
    // findData searches Qt::UserRole by default, the role the numbers are stored in. 2027 has no
    // February 29, so the day becomes 28, and going back to 2028 keeps 28 rather than restoring
    // 29.
    b[0]->setCurrentIndex(b[0]->findData(2027));
    EXPECT_EQ(edit.date(), QDate(2027, 2, 28));
    b[0]->setCurrentIndex(b[0]->findData(2028));
    EXPECT_EQ(b[2]->count(), 29);
    EXPECT_EQ(edit.date(), QDate(2028, 2, 28));
}

TEST_F(DateEditors, DatesTheBoxesDoNotListLeaveThemAsTheyAre)
{
    KXDateTimeEdit edit(false, nullptr);
    edit.setDate(QDate(2027, 3, 3));
    edit.setDate(QDate(2040, 2, 29)); // beyond the years; 2027 is no leap year
    // Traced: 2040 is not listed, so the year stays 2027. February is chosen, and choosing a month
    // starts the day at 1, which gives 2027-02-01. An invalid date or date-time then changes
    // nothing.
    EXPECT_EQ(edit.date(), QDate(2027, 2, 1));
    edit.setDate(QDate());
    EXPECT_EQ(edit.date(), QDate(2027, 2, 1));
    edit.setDateTime(QDateTime());
    EXPECT_EQ(edit.date(), QDate(2027, 2, 1));
}

TEST_F(DateEditors, MinuteStepListsMultiplesAndShowsTheOneAtOrBelow)
{
    KXDateTimeEdit edit(false, nullptr);
    edit.setMinuteStep(15);
    EXPECT_EQ(numbers(boxes(edit)[4]), (QList<int>{0, 15, 30, 45}));
    const struct {
        QTime set;
        QTime shown;
    } cases[] = {{QTime(10, 14, 59), QTime(10, 0)}, {QTime(10, 59), QTime(10, 45)}, {QTime(0, 15), QTime(0, 15)},
                 {QTime(23, 30, 1), QTime(23, 30)}};
    // Each time is rounded down to a listed minute and its seconds are dropped: 10:14:59 shows
    // 10:00, 10:59 shows 10:45 and 23:30:01 shows 23:30.
    for (const auto& c : cases) {
        edit.setDateTime(QDateTime(QDate(2026, 5, 6), c.set));
        EXPECT_EQ(edit.dateTime(), QDateTime(QDate(2026, 5, 6), c.shown)) << qPrintable(c.set.toString());
    }
    edit.setMinuteStep(0); // would never reach 60
    EXPECT_EQ(numbers(boxes(edit)[4]), (QList<int>{0, 15, 30, 45}));
    // A negative step is ignored just as zero is, so the four quarter-hour entries stay.
    edit.setMinuteStep(-5);
    EXPECT_EQ(boxes(edit)[4]->count(), 4);
}

TEST_F(DateEditors, LaterYearsOnlyAndReadOnly)
{
    KXDateTimeEdit edit(false, nullptr);
    // setCurrentLater makes the year list start at the current year, 2026. A date in 2025 then
    // leaves the year box on 2026.
    edit.setCurrentLater();
    EXPECT_EQ(numbers(boxes(edit)[0]).first(), 2026);
    edit.setDate(QDate(2025, 12, 24));
    EXPECT_EQ(edit.date().year(), 2026) << "2025 can no longer be shown";

    // Read-only disables all five boxes, the hidden ones included, and false enables them again.
    edit.setReadOnly(true);
    for (QComboBox* box : boxes(edit))
        EXPECT_FALSE(box->isEnabled());
    edit.setReadOnly(false);
    for (QComboBox* box : boxes(edit))
        EXPECT_TRUE(box->isEnabled());
}

TEST(ODateModifyControl, ArrowsStepByTheUnitAndReport)
{
    const Date lastOfJanuary{31, 1, 0, 2028};
    // Month steps keep the day within the target month: January 31 steps up to February 29 of the
    // leap year 2028 and down to December 31 of 2027. A DateProperty value outside the three named
    // ones steps by days.
    const struct {
        DateProperty unit;
        QDate up;
        QDate down;
    } cases[] = {
        {YearStep, QDate(2029, 1, 31), QDate(2027, 1, 31)},
        {MonthStep, QDate(2028, 2, 29), QDate(2027, 12, 31)},
        {DayStep, QDate(2028, 2, 1), QDate(2028, 1, 30)},
        {DateProperty(9), QDate(2028, 2, 1), QDate(2028, 1, 30)},
    };
    for (const auto& c : cases) {
        ODateModifyControl control(lastOfJanuary, c.unit, nullptr);
        // The spy starts after construction, so only the arrow slots are counted, and each call
        // emits updateDate once.
        QSignalSpy updated(&control, &ODateModifyControl::updateDate);
        auto* field = control.findChild<QDateEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->date(), QDate(2028, 1, 31));

        control.onToolButtonUp();
        Date shown = control.getDate();
        EXPECT_EQ(QDate(shown.year, shown.month, shown.day), c.up) << c.unit;
        EXPECT_EQ(shown.marker, 3);
        EXPECT_EQ(field->date(), c.up);
        EXPECT_EQ(updated.count(), 1);

        // Resetting with setDate emits nothing, because the count only reaches 2 after the down
        // slot.
        control.setDate(lastOfJanuary);
        control.onToolButtonDown();
        shown = control.getDate();
        EXPECT_EQ(QDate(shown.year, shown.month, shown.day), c.down) << c.unit;
        EXPECT_EQ(updated.count(), 2);
    }

    // Clicking the arrows works as the slots do; editing in the field is silent.
    ODateModifyControl control(lastOfJanuary, MonthStep, nullptr);
    QSignalSpy updated(&control, &ODateModifyControl::updateDate);
    const QList<QToolButton*> arrows = control.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    control.show();
    // arrows[0] acts as the up arrow: one click moves January to February and emits once.
    QTest::mouseClick(arrows[0], Qt::LeftButton);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(control.getDate().month, 2);
    // Setting the inner QDateEdit directly updates getDate but emits no updateDate.
    control.findChild<QDateEdit*>()->setDate(QDate(2030, 7, 8));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(control.getDate().year, 2030);
    EXPECT_EQ(control.getDate().day, 8);
}

TEST_F(DateEditors, TheProgramsChineseTextsNameTheUnits)
{
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(TempProgramFolder::buildProgramFolder() + QStringLiteral("/language/chinese/KXUIUtility.qm")));
    // The translator is installed only while the editor is built and is removed before the checks,
    // so the unit texts are fixed at construction.
    QCoreApplication::installTranslator(&chinese);
    KXDateTimeEdit edit;
    QCoreApplication::removeTranslator(&chinese);
    const QList<QComboBox*> b = boxes(edit);
    EXPECT_EQ(b[0]->currentText(), QStringLiteral("2026年"));
    EXPECT_EQ(b[1]->currentText(), QStringLiteral("3月"));
    EXPECT_EQ(b[2]->currentText(), QStringLiteral("10日"));
}
