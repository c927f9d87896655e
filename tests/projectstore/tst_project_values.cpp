// The value types projects and tasks carry: the packed calendar date, members
// and milestones, with their conversions to and from backend messages. The
// tests run in the Asia/Shanghai time zone (UTC+8, no daylight saving).
#include "PackedDate.h"
#include "ProjectValues.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>

namespace {

// 2015-11-26 00:00 and 2016-03-01 00:00 local time, in seconds since 1970.
constexpr uint kNov26Midnight = 1448467200u;
// Checks the value types against worked numbers: the packed date's integer layout and its
// calendar, seconds and equality conversions, the member's user-id handling and identity, and the
// milestone's time conversions in both message directions. Each test builds a value, converts it
// and compares fields or wire values. Table cases run under SCOPED_TRACE, so a change to a bit
// layout, a rounding rule or an ordering shows up as one named case. The second constants below
// assume the UTC+8 zone the tests run in; in another zone the midnight expectations would not
// hold.
constexpr uint kMar1Midnight = 1456761600u;

// One row of the integer table: the packed int and the four fields it must decode to.
struct PackedCase
{
    int value;
    int day, month, year, marker;
};

TEST(PackedDate, DecodesAndEncodesTheIntegerForm)
{
    // Layout traced from the first row: the marker sits in bits 0–1, the day from bit 2, the month
    // from bit 7 and the year from bit 11, so 2015 << 11 = 4126720, plus 1408, 104 and 3, gives
    // 4128235. The two 2016-03-01 rows differ only in their marker bits, and -1 decodes to the
    // largest values the 5-, 4- and 12-bit fields can hold.
    const PackedCase cases[] = {
        {4128235, 26, 11, 2015, 3},  // 3 | 26 << 2 | 11 << 7 | 2015 << 11
        {0, 0, 0, 0, 0},             // the zero date
        {-1, 31, 15, 4095, 3},       // every bit set
        {4129157, 1, 3, 2016, 1},    // half-day marks
        {4129158, 1, 3, 2016, 2},
    };
    for (const PackedCase& c : cases) {
        SCOPED_TRACE(c.value);
        const PackedDate date = PackedDate::fromInt(c.value);
        EXPECT_EQ(date.day, c.day);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.marker, c.marker);
        // -1 also sets the bits above the year's 12, which no field holds, so re-encoding cannot
        // give -1 back; only non-negative rows are round-tripped.
        if (c.value >= 0)
            EXPECT_EQ(date.toInt(), c.value);
    }
}

TEST(PackedDate, ACalendarDateIsAWholeDate)
{
    const PackedDate date = PackedDate::fromDate(QDate(2015, 11, 26));
    // fromDate sets marker 3, the whole-day mark, which is why the int matches the first table
    // row.
    EXPECT_EQ(date.marker, 3);
    EXPECT_EQ(date.toInt(), 4128235);
    EXPECT_EQ(date.toDate(), QDate(2015, 11, 26));
    // A default date is all zero and maps to an invalid QDate and QDateTime rather than to some
    // real day.
    EXPECT_TRUE(PackedDate().isZero());
    EXPECT_FALSE(PackedDate().toDate().isValid());
    EXPECT_FALSE(PackedDate().toDateTime().isValid());
}

TEST(PackedDate, HalfDayMarksPlaceTheDateAtNoon)
{
    const struct {
        int marker;
        uint seconds;
    } cases[] = {{0, kMar1Midnight}, {1, kMar1Midnight + 43200}, {2, kMar1Midnight + 43200}, {3, kMar1Midnight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        PackedDate date = PackedDate::fromDate(QDate(2016, 3, 1));
        date.marker = quint8(c.marker);
        EXPECT_EQ(date.toSeconds(), c.seconds);
        // The result is in local time, so toSeconds depends on the zone the process runs in.
        EXPECT_EQ(date.toDateTime().timeSpec(), Qt::LocalTime);
    }
}

TEST(PackedDate, EqualityLooksAtEveryFieldIncludingTheMark)
{
    const PackedDate whole = PackedDate::fromDate(QDate(2016, 3, 1));
    PackedDate noon = whole;
    noon.marker = 1;
    // The trip through the int keeps every field, so a change to the marker alone is enough to
    // make two dates unequal.
    EXPECT_EQ(whole, PackedDate::fromInt(whole.toInt()));
    EXPECT_NE(whole, noon);
    EXPECT_NE(whole, PackedDate::fromDate(QDate(2016, 3, 2)));
}

TEST(PackedDate, SecondsBecomeTheLocalDayOrTheZeroDate)
{
    // Zero seconds give the zero date rather than 1970-01-01; compare the milestone test below,
    // where a time of 0 is a real day.
    EXPECT_EQ(PackedDate::intFromSeconds(0), 0);
    EXPECT_EQ(PackedDate::intFromSeconds(kMar1Midnight), PackedDate::fromDate(QDate(2016, 3, 1)).toInt());
    // 20:00 UTC on 29 February is already 04:00 on 1 March here.
    EXPECT_EQ(PackedDate::intFromSeconds(kMar1Midnight + 4 * 3600),
              PackedDate::fromDate(QDate(2016, 3, 1)).toInt());
    // One second before 1 March midnight is 23:59:59 on 29 February, because 2016 is a leap year.
    EXPECT_EQ(PackedDate::intFromSeconds(kMar1Midnight - 1), PackedDate::fromDate(QDate(2016, 2, 29)).toInt());
}

// Sets only the id and the name; every other field keeps its default.
ProjectMember member(const QString& uin, const QString& name = QString())
{
    ProjectMember m;
    m.uin = uin;
    m.name = name;
    return m;
}

TEST(ProjectMember, UserIdGoesOutAsANumber)
{
    const struct {
        const char* uin;
        quint32 wire;
    } cases[] = {
        {"00123", 123u},
        {"123abc", 0u},
        {"", 0u},
        {"2147483647", 2147483647u},
        {"3000000000", 3000000000u},  // above the signed range: the number itself
        {"4294967296", 0u},           // more than 32 bits
    };
    // The id text is parsed as an unsigned 32-bit number: leading zeros are dropped, while a
    // non-digit, empty text or a value above 4294967295 sends 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uin);
        pb_req_t_user user;
        member(QString::fromLatin1(c.uin)).toPb(user);
        EXPECT_EQ(user.f_uin(), c.wire);
    }
}

TEST(ProjectMember, ToPbWritesTheFourFieldsAndLeavesTheRest)
{
    ProjectMember m;
    m.uin = QStringLiteral("42");
    m.name = QStringLiteral("张三");
    m.phone = QStringLiteral("13800000000");
    m.jobType = QStringLiteral("施工员");
    pb_req_t_user user;
    user.set_f_join_content("kept");
    m.toPb(user);
    EXPECT_EQ(user.f_uin(), 42u);
    EXPECT_EQ(user.f_name(), "张三");
    EXPECT_EQ(user.f_phone(), "13800000000");
    EXPECT_EQ(user.f_job_type(), "施工员");
    // toPb sets only uin, name, phone and job type, so join content already on the message
    // survives and unset fields such as f_dep_id stay unset.
    EXPECT_EQ(user.f_join_content(), "kept");
    EXPECT_FALSE(user.has_f_dep_id());
}

TEST(ProjectMember, FromPbReadsTheUserOfAReply)
{
    pb_prj_t_user user;
    user.set_f_uid(123);
    user.set_f_name("李四");
    user.set_f_phone("139");
    user.set_f_job_type("监理");
    user.set_f_join_content("ignored");
    ProjectMember m;
    // fromPb turns the numeric uid into decimal text and ignores the reply's join content.
    m.fromPb(user);
    EXPECT_EQ(m.uin, QStringLiteral("123"));
    EXPECT_EQ(m.name, QStringLiteral("李四"));
    EXPECT_EQ(m.phone, QStringLiteral("139"));
    EXPECT_EQ(m.jobType, QStringLiteral("监理"));
}

TEST(ProjectMember, UserIdsAboveTheSignedRangeComeBackWithTheirDigits)
{
    const struct {
        qint32 wire;
        const char* uin;
    } cases[] = {
        {123, "123"},
        {qint32(2147483647), "2147483647"},
        {qint32(3000000000u), "3000000000"},  // the backend's signed field holds the unsigned number
        {qint32(4294967295u), "4294967295"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uin);
        pb_prj_t_user user;
        user.set_f_uid(c.wire);
        ProjectMember m;
        // The signed uid is read as unsigned: qint32(3000000000u) is negative on the wire but
        // becomes "3000000000", and toPb then sends the same 32 bits back out.
        m.fromPb(user);
        EXPECT_EQ(m.uin, QString::fromLatin1(c.uin));
        // And out again as the same number.
        pb_req_t_user out;
        m.toPb(out);
        EXPECT_EQ(out.f_uin(), quint32(c.wire));
    }
}

TEST(ProjectMember, IdentityIsTheUserIdInTextOrder)
{
    // Equality and ordering use uin alone, compared as text. Names are ignored, "7" and "07"
    // differ, and sorting puts "100" before "20" before "99".
    EXPECT_EQ(member("7", "a"), member("7", "b"));
    EXPECT_NE(member("7"), member("07"));
    EXPECT_TRUE(member("7") == QStringLiteral("7"));
    QList<ProjectMember> members{member("99"), member("100"), member("20")};
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members[0].uin, QStringLiteral("100"));
    EXPECT_EQ(members[1].uin, QStringLiteral("20"));
    EXPECT_EQ(members[2].uin, QStringLiteral("99"));
    // QList::contains goes through operator==, so a member with another name is still found.
    EXPECT_TRUE(QList<ProjectMember>({member("1"), member("2")}).contains(member("2", "other name")));
}

TEST(ProjectMilestone, TimesBecomeLocalWholeDays)
{
    const struct {
        int time;
        QDate day;
    } cases[] = {
        {0, QDate(1970, 1, 1)},  // not the zero date
        {int(kNov26Midnight), QDate(2015, 11, 26)},
        {int(kNov26Midnight) - 1, QDate(2015, 11, 25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        pb_prj_t_milestore reply;
        reply.set_f_time(c.time);
        reply.set_f_event("封顶");
        ProjectMilestone fromReply;
        // from() accepts both the reply and the request milestone types. The time becomes the
        // local calendar day with the whole-day mark, so 0 gives 1970-01-01 here and one second
        // before 26 November midnight gives the 25th.
        fromReply.from(reply);
        EXPECT_EQ(fromReply.event, QStringLiteral("封顶"));
        EXPECT_EQ(fromReply.date, PackedDate::fromDate(c.day));

        pb_req_t_milestore request;
        request.set_f_time(c.time);
        request.set_f_event("封顶");
        ProjectMilestone fromRequest;
        fromRequest.from(request);
        EXPECT_EQ(fromRequest, fromReply);
    }
}

TEST(ProjectMilestone, ToPbSendsMidnightOrNoonOfTheDay)
{
    ProjectMilestone milestone;
    milestone.event = QStringLiteral("开工");
    milestone.date = PackedDate::fromDate(QDate(2015, 11, 26));
    pb_req_t_milestore whole;
    milestone.toPb(whole);
    EXPECT_EQ(whole.f_time(), int(kNov26Midnight));
    EXPECT_EQ(whole.f_event(), "开工");

    // Marker 2 makes toPb send noon, 43200 seconds after the day's local midnight, instead of
    // midnight itself.
    milestone.date.marker = 2;
    pb_req_t_milestore noon;
    milestone.toPb(noon);
    EXPECT_EQ(noon.f_time(), int(kNov26Midnight) + 43200);
}

TEST(ProjectMilestone, EqualityNeedsTextAndDay)
{
    ProjectMilestone a;
    a.event = QStringLiteral("x");
    a.date = PackedDate::fromDate(QDate(2020, 1, 2));
    ProjectMilestone b = a;
    EXPECT_EQ(a, b);
    // A change to either the event text or the day on its own breaks equality.
    b.event = QStringLiteral("y");
    EXPECT_NE(a, b);
    b = a;
    b.date = PackedDate::fromDate(QDate(2020, 1, 3));
    EXPECT_NE(a, b);
}

} // namespace
