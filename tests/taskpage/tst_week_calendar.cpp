// The week calendar: where notes go, scrolling, filters, clicks and the note
// and day widgets.
#include "Calendar/OCalendarView.h"
#include "Calendar/ODayWidget.h"
#include "Calendar/OTNContentLabel.h"
#include "Calendar/OTNTaskStateAndStyle.h"
#include "Calendar/OTNTitle.h"
#include "Calendar/OTaskNote.h"
#include "Calendar/details/WeekRowMask.h"

#include "ElideText.h"
#include "KXVoice.h"
#include "AppLoaders.h"
#include "ShownText.h"
#include "VQLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Seven day columns of 110 pixels plus 20, so 790 pixels; every calendar built here is sized to
// this width and height.
const int kWidth = 7 * 110 + 20;
const int kHeight = 420;

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek steps back to Monday:
// a Thursday (4) adds -3, and a Monday adds 0.
QDate thisMonday()
{
    const QDate today = QDate::currentDate();
    return today.addDays(1 - today.dayOfWeek());
}

// Receivers, title and type are fixed, and only the id varies the title; with this type and the
// default status 0, the state label reads 进行中, as the case table in
// ElidesReceiversAndHidesStateOfNotices shows.
STaskNote makeNote(const QString& id, const QDateTime& begin, const QDate& end, int status = 0)
{
    STaskNote note;
    note.taskId = id;
    note.begin = begin;
    note.end = end;
    note.status = status;
    note.receivers = QStringLiteral("张三");
    note.title = QStringLiteral("description of ") + id;
    note.typeText = QStringLiteral("验收项");
    return note;
}

// Offsets from 0 to 6 fall in the current week; other offsets reach into neighbouring weeks.
QDateTime onDay(int dayOffset, int hour = 9)
{
    return QDateTime(thisMonday().addDays(dayOffset), QTime(hour, 0));
}

// Hides exactly the note whose taskId equals hiddenId and accepts every other note; name() is the
// key that removeFilter matches, as the calls at the top of FiltersClicksUpdatesAndDeletes use it.
class NameFilter : public TaskFilter
{
public:
    NameFilter(QString name, QString hiddenId)
        : m_name(std::move(name))
        , m_hidden(std::move(hiddenId))
    {
    }
    // release deletes the object itself, so a NameFilter must live on the heap; hiding() creates
    // it that way.
    void release() override { delete this; }
    bool accept(const STaskNote& note) override { return note.taskId != m_hidden; }
    QString name() override { return m_name; }

private:
    QString m_name;
    QString m_hidden;
};

std::shared_ptr<TaskFilter> hiding(const QString& name, const QString& id)
{
    // The deleter calls release() instead of delete, so the filter's own release decides how it is
    // destroyed when the last shared owner goes.
    return std::shared_ptr<TaskFilter>(new NameFilter(name, id), [](TaskFilter* f) { f->release(); });
}

class RecordingSink : public IOCalendarViewSink
{
public:
    // Keeps only the latest open. openedId stays empty until a note is opened, which lets the
    // click test tell that a right click reported nothing.
    void onNoteOpened(const QString& taskId, STaskNote* note) override
    {
        openedId = taskId;
        opened = note;
    }
    QString openedId;
    STaskNote* opened = nullptr;
};

class WeekCalendar : public ::testing::Test
{
protected:
    // Showing the view and processing events gives the day columns real geometry, which cellsOf
    // and the width checks read.
    void SetUp() override
    {
        view.resize(kWidth, kHeight);
        view.show();
        QApplication::processEvents();
    }

    // Linear search over the widgets the view has placed. It returns nullptr for notes that are
    // filtered out, deleted, outside the shown week or not yet scrolled into sight.
    OTaskNote* widgetOf(const QString& id) const
    {
        for (OTaskNote* widget : view.placedNotes()) {
            if (widget->taskId() == id)
                return widget;
        }
        return nullptr;
    }

    // {first column, last column, row} of a placed note.
    std::tuple<int, int, int> cellsOf(const QString& id) const
    {
        // A note with no widget yields {-1, -1, -1}, which matches the cases expected to be
        // hidden.
        OTaskNote* widget = widgetOf(id);
        if (!widget)
            return {-1, -1, -1};
        int first = -1;
        int last = -1;
        // A note's first column is the day whose left edge equals the note's x. Its last column is
        // the day whose right edge is one pixel left of the note's right edge, because a note
        // reaches one pixel past its last day. Example: a day at x 0 with width 110 has right 109,
        // and a note at x 0 with width 111 gives 0 + 111 - 2 = 109.
        for (int column = 0; column < 7; ++column) {
            const QRect day = view.day(column)->geometry();
            if (day.left() == widget->x())
                first = column;
            if (day.right() == widget->x() + widget->width() - 2)
                last = column;
        }
        // Rows are counted from just below the day header, 128 pixels apart. Integer division puts
        // any offset from 0 to 127 in row 0.
        const int top = view.day(0)->geometry().top() + ODayWidget::kHeaderHeight;
        return {first, last, (widget->y() - top) / 128};
    }

    // Each test gets a fresh view with no parent, owned by the fixture.
    OCalendarView view{nullptr};
};

// Bit i of the mask stands for day i, Monday being 0. A range is taken only when all of its days
// are free, and a refused range leaves the bits unchanged.
TEST(WeekRowMaskTest, CoversDaysOnlyWhenNoneIsTaken)
{
    struct Case
    {
        int first, last;
        bool taken;
        unsigned bitsAfter;
    };
    // One mask through all cases, in order.
    const Case cases[] = {
        {0, 1, true, 0x03},  // Monday-Tuesday
        {3, 3, true, 0x0B},  // Thursday beside it
        {1, 2, false, 0x0B}, // shares Tuesday
        {2, 2, true, 0x0F},  // Wednesday is still free
        {4, 6, true, 0x7F},  // to Sunday
        {6, 6, false, 0x7F},
    };
    // One mask runs through every case in order, so each result depends on the cases before it:
    // Tuesday–Wednesday fails because Tuesday's bit 0x02 is already set.
    WeekRowMask mask;
    for (const Case& c : cases) {
        EXPECT_EQ(mask.tryOccupy(c.first, c.last), c.taken) << c.first << "-" << c.last;
        EXPECT_EQ(mask.bits(), c.bitsAfter) << c.first << "-" << c.last;
    }
    // After clear all seven days are free again, so the whole week fits.
    mask.clear();
    EXPECT_TRUE(mask.tryOccupy(0, 6));
}

// The expected cells follow latest begin first, each note in the first row free on its days.
// sundayLast takes column 6 of row 0, so later (5–6) drops to row 1. montue10 takes row 0 on 0–1,
// so montue8 goes to row 1 and earlier (0–2) to row 2. Dates outside the week are clipped to it,
// and an end before the begin leaves only the begin day.
TEST_F(WeekCalendar, PlacesNotesOnTheirDaysAndRows)
{
    const QDate monday = thisMonday();
    struct Case
    {
        const char* id;
        QDateTime begin;
        QDate end;
        std::tuple<int, int, int> cells; // first, last, row; -1 when hidden
    };
    const Case cases[] = {
        {"earlier", QDateTime(monday.addDays(-3), QTime(8, 0)), monday.addDays(2), {0, 2, 2}},
        {"later", onDay(5), monday.addDays(12), {5, 6, 1}},
        {"montue10", onDay(0, 10), monday.addDays(1), {0, 1, 0}},
        {"montue8", onDay(0, 8), monday.addDays(1), {0, 1, 1}},
        {"thursday", onDay(3), monday.addDays(3), {3, 3, 0}},
        {"endedBefore", QDateTime(monday.addDays(-9), QTime(8, 0)), monday.addDays(-1), {-1, -1, -1}},
        {"nextWeek", QDateTime(monday.addDays(7), QTime(0, 0)), monday.addDays(8), {-1, -1, -1}},
        {"sundayLast", QDateTime(monday.addDays(6), QTime(23, 59, 59)), monday.addDays(6), {6, 6, 0}},
        {"endBeforeBegin", onDay(4), monday.addDays(2), {4, 4, 0}},
    };
    // These adds pass false, and one currentWeek call then lays them all out. The later add
    // passing true is read at once, so the test relies on that add laying out by itself.
    for (const Case& c : cases)
        view.addNote(makeNote(QString::fromLatin1(c.id), c.begin, c.end), false);
    view.currentWeek();

    for (const Case& c : cases)
        EXPECT_EQ(cellsOf(QString::fromLatin1(c.id)), c.cells) << c.id;

    // A whole week fills a row alone.
    view.addNote(makeNote(QStringLiteral("whole"), QDateTime(monday, QTime(7, 0)), monday.addDays(6)), true);
    // A Monday-to-Sunday note can share a row with no other note, so every note shown in this week
    // must sit in a different row.
    const auto whole = cellsOf(QStringLiteral("whole"));
    EXPECT_EQ(std::get<0>(whole), 0);
    EXPECT_EQ(std::get<1>(whole), 6);
    for (const Case& c : cases) {
        // Hidden cases have first column -1 and no row to compare.
        if (std::get<0>(c.cells) >= 0)
            EXPECT_NE(std::get<2>(cellsOf(QString::fromLatin1(c.id))), std::get<2>(whole)) << c.id;
    }

    // Other weeks show other notes.
    view.nextWeek();
    // nextWeek begins on the new Monday and ends Tuesday, so it spans columns 0–1 in row 0. later
    // ends on day 12, so it continues from column 0, and the Thursday note of the previous week
    // has no widget.
    EXPECT_EQ(cellsOf(QStringLiteral("nextWeek")), std::make_tuple(0, 1, 0));
    EXPECT_EQ(std::get<0>(cellsOf(QStringLiteral("later"))), 0);
    EXPECT_EQ(widgetOf(QStringLiteral("thursday")), nullptr);
}

// The task page fills a new calendar before it is first shown: its notes
// still span their days once it shows.
TEST(WeekCalendarNotYetShown, PlacesNotesOnTheirDaysWhenShown)
{
    OCalendarView view(nullptr);
    view.resize(kWidth, kHeight);
    {
        // Adds and the week switch happen while the hold is in scope, before the view is ever
        // shown; the placement checks only run after show.
        OCalendarView::LayoutHold hold(&view);
        view.addNote(makeNote(QStringLiteral("tuesday"), onDay(1), thisMonday().addDays(1)), false);
        view.addNote(makeNote(QStringLiteral("week"), onDay(2), thisMonday().addDays(6)), false);
        view.currentWeek();
    }
    view.show();
    QApplication::processEvents();

    // Exactly two widgets: neither note is dropped or duplicated by the deferred layout.
    ASSERT_EQ(view.placedNotes().size(), 2);
    for (OTaskNote* note : view.placedNotes()) {
        const bool week = note->taskId() == QStringLiteral("week");
        const QRect first = view.day(week ? 2 : 1)->geometry();
        const QRect last = view.day(week ? 6 : 1)->geometry();
        EXPECT_EQ(note->x(), first.left()) << note->taskId().toStdString();
        // The same one-pixel overhang past the last day that cellsOf relies on.
        EXPECT_EQ(note->geometry().right(), last.right() + 1) << note->taskId().toStdString();
    }
}

TEST_F(WeekCalendar, OverflowShowsTheBarAndScrollsByThirdsOfARow)
{
    // Column width before any scroll bar takes room from the days.
    const int narrowBefore = view.day(0)->width();
    for (int i = 0; i < 5; ++i)
        view.addNote(makeNote(QStringLiteral("m%1").arg(i), onDay(0, 8 + i), thisMonday()), false);
    view.currentWeek();

    QScrollBar* bar = view.scrollBar();
    ASSERT_FALSE(bar->isHidden());
    const int contentTop = view.day(0)->geometry().top() + ODayWidget::kHeaderHeight;
    // Row 4 starts 4 * 128 below the content top. A note is 118 high, so its last pixel row is 117
    // below that.
    const int lowestBottom = contentTop + 4 * 128 + 118 - 1;
    const int overflow = lowestBottom - view.height() + 10;
    // The overflow in whole rows, plus one, times three steps per row: an overflow of 200 pixels
    // gives (1 + 1) * 3 = 6.
    EXPECT_EQ(bar->maximum(), (overflow / 128 + 1) * 3);
    EXPECT_EQ(bar->value(), 0);
    // The second pass laid the notes out for the narrower columns.
    EXPECT_LT(view.day(0)->width(), narrowBefore);
    // After the bar appears the notes are laid out again at the narrower width, still one pixel
    // wider than their column.
    EXPECT_EQ(widgetOf(QStringLiteral("m4"))->width(), view.day(0)->width() + 1);

    // Only notes that have come into sight have widgets: each in its row less
    // the rows scrolled, hidden above the content's top. The latest begin is
    // in row 0, so m4 is in row 0 and m0 in row 4.
    const auto expectPlaced = [&](int rowsScrolled, const QStringList& withWidgets) {
        QStringList ids;
        for (OTaskNote* widget : view.placedNotes()) {
            // The row follows from the id: m4 is row 0 and m0 row 4.
            const int row = 4 - widget->taskId().mid(1).toInt();
            // Each three steps of the bar shift every placed note up one full row.
            const int y = contentTop + (row - rowsScrolled) * 128;
            EXPECT_EQ(widget->y(), y) << widget->taskId().toStdString();
            // A widget is hidden exactly when its top lies above the content top.
            EXPECT_EQ(widget->isHidden(), y < contentTop) << widget->taskId().toStdString();
            ids << widget->taskId();
        }
        // Sorting makes the comparison independent of the order placedNotes returns.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, withWidgets);
    };
    // Rows 0 to 2 reach into the view; 3 and 4 lie below it.
    ASSERT_LT(contentTop + 2 * 128, view.height());
    // These guards make the expectations valid: row 2 starts inside the view and row 3 below it,
    // so row 3 gets no widget.
    ASSERT_GE(contentTop + 3 * 128, view.height());
    expectPlaced(0, {QStringLiteral("m2"), QStringLiteral("m3"), QStringLiteral("m4")});
    bar->setValue(3);
    // One row scrolled brings m1 into sight, while m4 keeps its widget but hidden above the top.
    expectPlaced(1, {QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3"), QStringLiteral("m4")});
    EXPECT_TRUE(widgetOf(QStringLiteral("m4"))->isHidden()) << "the latest begin is in row 0";

    // Back to notes that fit: no bar, full columns.
    for (int i = 1; i < 5; ++i)
        view.deleteNote(QStringLiteral("m%1").arg(i));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(view.day(0)->width(), narrowBefore);
}

TEST_F(WeekCalendar, FiltersClicksUpdatesAndDeletes)
{
    RecordingSink sink;
    view.setSink(&sink);
    view.addNote(makeNote(QStringLiteral("a"), onDay(1), thisMonday().addDays(2)), false);
    view.addNote(makeNote(QStringLiteral("b"), onDay(4), thisMonday().addDays(4)), true);
    ASSERT_EQ(view.placedNotes().size(), 2);

    // Adding a filter lays out again at once, so a's widget is gone without any other call.
    view.addFilter(hiding(QStringLiteral("hide_a"), QStringLiteral("a")));
    EXPECT_EQ(widgetOf(QStringLiteral("a")), nullptr);
    view.removeFilter(QStringLiteral("absent"));
    EXPECT_EQ(view.placedNotes().size(), 1) << "an unknown name still lays out, filters stay";
    view.removeFilter(QStringLiteral("hide_a"));
    ASSERT_NE(widgetOf(QStringLiteral("a")), nullptr);

    OTaskNote* widget = widgetOf(QStringLiteral("a"));
    // A right click reports nothing; a left click reports the id and the view's own stored record,
    // the same pointer that note() returns.
    QTest::mouseClick(widget, Qt::RightButton);
    EXPECT_TRUE(sink.openedId.isEmpty());
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(sink.openedId, QStringLiteral("a"));
    ASSERT_EQ(sink.opened, view.note(QStringLiteral("a")));

    // The owner changes the record and hands it back: the note shows it in place.
    const QPoint place = widget->pos();
    // Changes made through that pointer, then updateNote, redraw the same widget: the title shows
    // the new receivers, its position stays, and its width now spans days 1–3. That width is day
    // 3's right minus day 1's left plus 1, plus the one-pixel overhang.
    sink.opened->receivers = QStringLiteral("李四");
    sink.opened->end = thisMonday().addDays(3);
    view.updateNote(sink.opened);
    EXPECT_EQ(widget->title()->fullText(), QStringLiteral("李四"));
    EXPECT_EQ(widget->pos(), place);
    EXPECT_EQ(widget->width(), view.day(3)->geometry().right() - view.day(1)->geometry().left() + 2);

    // The clicked note is the current one; marking it changes only its label, not the record's
    // status.
    view.markCurrentFinished();
    EXPECT_EQ(widget->state()->stateLabel()->text(), QStringLiteral("已完成"));
    EXPECT_EQ(view.note(QStringLiteral("a"))->status, 0) << "only the look changes";

    // After another layout pass there is no current note.
    view.nextWeek();
    view.previousWeek();
    widget = widgetOf(QStringLiteral("a"));
    view.markCurrentFinished();
    EXPECT_EQ(widget->state()->stateLabel()->text(), QStringLiteral("进行中"));

    // Deleting an unknown id changes nothing; deleting a removes its record and widget and leaves
    // b.
    view.deleteNote(QStringLiteral("missing"));
    view.deleteNote(QStringLiteral("a"));
    EXPECT_EQ(view.note(QStringLiteral("a")), nullptr);
    EXPECT_EQ(widgetOf(QStringLiteral("a")), nullptr);
    EXPECT_NE(widgetOf(QStringLiteral("b")), nullptr);
}

TEST_F(WeekCalendar, APooledVoiceNoteShowsTextAgain)
{
    STaskNote voice = makeNote(QStringLiteral("v"), onDay(2), thisMonday().addDays(2));
    // With these fields the content shows its voice widget and no description text.
    voice.descType = 3;
    voice.playtime = 12;
    voice.title = QStringLiteral("voice/abc.amr");
    view.addNote(voice, true);
    OTaskNote* widget = widgetOf(QStringLiteral("v"));
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->content()->voice(), nullptr);
    EXPECT_FALSE(widget->content()->voice()->isHidden());
    EXPECT_TRUE(widget->content()->text().isEmpty());

    view.deleteNote(QStringLiteral("v"));
    // After the delete, the next added note reuses the pooled widget. Filling it must hide the
    // voice widget and set the description, elided to one line at the content width.
    view.addNote(makeNote(QStringLiteral("t"), onDay(2), thisMonday().addDays(2)), true);
    ASSERT_EQ(widgetOf(QStringLiteral("t")), widget) << "the pool gives the same widget";
    EXPECT_TRUE(widget->content()->voice()->isHidden());
    EXPECT_EQ(widget->content()->text(),
              elideText(QStringLiteral("description of t"), widget->content(), widget->content()->width(), 1));
}

TEST_F(WeekCalendar, TodaysColumnAloneHasTheCornerMark)
{
    // dayOfWeek is 1 to 7 from Monday, so today's column is 0 to 6.
    const int todayColumn = QDate::currentDate().dayOfWeek() - 1;
    for (int column = 0; column < 7; ++column) {
        ODayWidget* day = view.day(column);
        EXPECT_EQ(day->isToday(), column == todayColumn);
        const QImage picture = day->grab().toImage();
        // Inside the triangle, left of the character.
        const QColor corner = picture.pixelColor(day->width() - 1 - 25, 53);
        EXPECT_EQ(corner == QColor(0x00, 0x84, 0xe3), column == todayColumn) << column;
        // Column i always shows Monday plus i days.
        EXPECT_EQ(day->date(), thisMonday().addDays(column));
    }
    view.nextWeek();
    // In the following week no column is today.
    for (int column = 0; column < 7; ++column)
        EXPECT_FALSE(view.day(column)->isToday());
}

// Receivers wider than a note's title at the calendar's width.
const QString kManyReceivers = QStringLiteral("张三,李四,王五,赵六,孙七,周八,吴九,郑十");

// Shows the note at the calendar's width, holding the record.
void showNote(OTaskNote& note, const STaskNote& record)
{
    // 120 by 118 matches a note's size in the calendar, with the same 118 height used for the
    // lowest note's bottom in the overflow test.
    note.resize(120, 118);
    note.setNote(record);
    note.show();
    QApplication::processEvents();
}

TEST(TaskNoteWidget, ElidesReceiversAndHidesStateOfNotices)
{
    OTaskNote note(nullptr);
    STaskNote record = makeNote(QStringLiteral("n"), onDay(0), thisMonday());
    record.receivers = kManyReceivers;
    showNote(note, record);

    OTNTitle* title = note.title();
    const QFontMetrics metrics(title->font());
    const int full = metrics.horizontalAdvance(record.receivers);
    ASSERT_GE(full, title->width());
    // The expected cut keeps a share of the characters proportional to the room left after "...".
    // For example, 23 characters, 230 pixels in full, a 100-pixel title and a 10-pixel "..." give
    // 23 * 90 / 230 = 9 characters.
    const int keep = record.receivers.length() * (title->width() - metrics.horizontalAdvance(QStringLiteral("..."))) / full;
    ASSERT_GT(keep, 0);
    EXPECT_EQ(title->text(), record.receivers.left(keep) + QStringLiteral("..."));
    // While cut, the title's tip holds the whole receivers text.
    EXPECT_EQ(ShownText::ofToolTip(title->toolTip()), record.receivers);

    // Names that look like markup are shown as they are.
    record.receivers = QStringLiteral("<h1>张三</h1><img src=\"x.png\">,李四,王五,赵六,孙七,周八,吴九,郑十");
    note.setNote(record);
    ASSERT_NE(title->text(), record.receivers);
    EXPECT_EQ(ShownText::ofToolTip(title->toolTip()), record.receivers);

    // Receivers that fit are shown whole, and the title has no tip.
    record.receivers = QStringLiteral("张三");
    note.setNote(record);
    EXPECT_EQ(title->text(), QStringLiteral("张三"));
    EXPECT_TRUE(title->toolTip().isEmpty());

    struct Case
    {
        QString type;
        int status;
        QString shown;
    };
    // Only the first two type and status pairs show a state text. For all five, the title's
    // task_state property still mirrors the status.
    const Case cases[] = {
        {QStringLiteral("验收项"), 0, QStringLiteral("进行中")},
        {QStringLiteral("问题项"), 2, QStringLiteral("已延期")},
        {QStringLiteral("通知项"), 1, QString()},
        {QStringLiteral("其他"), 0, QString()},
        {QStringLiteral("验收项"), 7, QString()},
    };
    for (const Case& c : cases) {
        record.typeText = c.type;
        record.status = c.status;
        note.setNote(record);
        EXPECT_EQ(note.state()->stateLabel()->text(), c.shown) << c.type.toStdString() << c.status;
        EXPECT_EQ(note.title()->property("task_state").toInt(), c.status);
    }
}

// A note's title (its receivers) and its description are cut when as wide as
// their room, as when wider, with "..."; a pixel more room shows them whole.
// The title gives the whole text as its tip while it is cut, the description
// none.
TEST(TaskNoteWidget, LinesAsWideAsTheirRoomAreCut)
{
    OTaskNote note(nullptr);
    STaskNote record = makeNote(QStringLiteral("n"), onDay(0), thisMonday());
    record.receivers = kManyReceivers;
    record.title = QStringLiteral("3号楼基础钢筋验收，请监理到场旁站并签字确认");
    showNote(note, record);

    // Each label pairs the widget with its whole text and whether a cut shows a tip: the title
    // does, the description does not.
    const struct {
        const char* name;
        QLabel* label;
        QString whole;
        bool tipWhenCut;
    } labels[] = {{"title", note.title(), record.receivers, true},
                  {"description", note.content(), record.title, false}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        const int line = l.label->fontMetrics().horizontalAdvance(l.whole);
        // At the starting width both texts are wider than their label, so the resizes below test
        // the edge of cutting.
        ASSERT_GT(line, l.label->width()) << "the note widens to the line's width";
        // The note's width apart from the label, so that resizing the note sets the label to
        // exactly line + more, as the next assertion checks.
        const int besideLabel = note.width() - l.label->width();
        for (const int more : {-1, 0, 1}) {
            SCOPED_TRACE(more);
            const bool whole = more > 0;
            note.resize(line + more + besideLabel, note.height());
            QApplication::processEvents();
            ASSERT_EQ(l.label->width(), line + more);
            // Room one pixel wider than the text shows it whole; equal or narrower room cuts it to
            // a prefix followed by "...".
            if (whole) {
                EXPECT_EQ(l.label->text(), l.whole);
                EXPECT_EQ(l.label->toolTip(), QString());
            } else {
                EXPECT_TRUE(l.label->text().endsWith(QStringLiteral("..."))) << l.label->text().toStdString();
                EXPECT_TRUE(l.whole.startsWith(l.label->text().chopped(3))) << l.label->text().toStdString();
                EXPECT_EQ(ShownText::ofToolTip(l.label->toolTip()), l.tipWhenCut ? l.whole : QString());
            }
            // In all three cases the shown text never needs more than the label's room.
            EXPECT_LE(l.label->fontMetrics().horizontalAdvance(l.label->text()), line + more);
        }
    }
}

// A note filled anew at the width it has (as the calendar's pool refills its
// notes) shows the new description cut with "...", not centred and cut on
// both sides.
TEST(TaskNoteWidget, ElidesTheDescriptionOnEveryFill)
{
    OTaskNote note(nullptr);
    // The note is shown at its size before any record is set, so each setNote fills a widget that
    // already has its width.
    note.resize(120, 118);
    note.show();
    QApplication::processEvents();
    STaskNote record = makeNote(QStringLiteral("n"), onDay(0), thisMonday());
    for (const QString& description : {QStringLiteral("3号楼基础钢筋验收，请监理到场旁站并签字确认"),
                                       QStringLiteral("5号楼地下室防水卷材铺设完成，请监理验收"),
                                       QStringLiteral("短文字")}) {
        record.title = description;
        note.setNote(record);
        const QLabel* content = note.content();
        const QString shown = content->text();
        EXPECT_LE(content->fontMetrics().horizontalAdvance(shown), content->width()) << shown.toStdString();
        // A cut description must keep its start and end in "..."; the short text fits and is shown
        // whole, as the final check confirms.
        if (shown != description) {
            EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
            EXPECT_TRUE(description.startsWith(shown.chopped(3))) << shown.toStdString();
        }
    }
    EXPECT_EQ(note.content()->text(), QStringLiteral("短文字"));
}

// The day headers name the days the Chinese way even where the environment's
// locale is C (LC_ALL=C.UTF-8), as the demo runs the program.
TEST(WeekCalendarDays, AreNamedInChineseWhateverTheEnvironmentSays)
{
    // The default locale is set to C first, so Chinese names can come only from
    // loadProgramLanguage.
    QLocale::setDefault(QLocale::c());
    loadProgramLanguage();
    // This date is a Monday, so the seven names run from Monday to Sunday.
    const QDate monday(2026, 12, 14);
    QStringList names;
    for (int day = 0; day < 7; ++day)
        names << QLocale().toString(monday.addDays(day), QStringLiteral("ddd"));
    EXPECT_EQ(names, QStringList({QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                  QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                  QStringLiteral("周日")}));
}

} // namespace
