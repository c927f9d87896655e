// The pictures that the widget library's controls take from the shipped style
// sheet, on a real X server at scale 1, 2 and 1.25: each control keeps its
// size and shows its picture at the picture's size, not at the size of the
// room the control has, and on a screen scaled by one or two it is the
// picture drawn for that scale, pixel for pixel. Skips elsewhere.
#include "AppLoaders.h"
#include "DlgTitleBar.h"
#include "KXCalendarWidget.h"
#include "MilestoneTableWdt.h"
#include "ScreenScale.h"
#include "Screenshots.h"
#include "StyleSheetPictures.h"
#include "TempProgramFolder.h"
#include "VQDialog.h"
#include "VQFileProperty.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

class PicturesFromTheStyleSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("language/chinese/KXUIUtility.qm")));
        loadProgramLanguage();
        loadStyleSheet(QString());
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    TempProgramFolder folder;
};

QString runName()
{
    return QStringLiteral("x") + QString::number(ScreenScale::runScale());
}

} // namespace

// A dialog's title bar with all its buttons (back, minimise and close), the
// property sheet's own close button, the milestone table's remove button and
// the calendar's month arrows (icons).
TEST_F(PicturesFromTheStyleSheet, EachControlShowsItsPictureAtItsSize)
{
    VQDialog dialog(QStringLiteral("任务详情"), nullptr);
    dialog.titlebar()->addBackButton();
    dialog.titlebar()->addMinButton();
    dialog.resize(420, 200);
    dialog.show();
    QPointer<VQFileProperty> sheet = new VQFileProperty(nullptr); // deletes itself when closed
    sheet->setFileName(QStringLiteral("验收记录.pdf"));
    sheet->show();
    MilestoneTableWdt milestones;
    milestones.setEditable(false); // the first switch to view mode only hides the remove column
    milestones.setEditable(true);
    milestones.resize(760, 160); // the event column is at least 500 wide
    milestones.show();
    KXCalendarWidget calendar;
    calendar.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    ASSERT_TRUE(onBackdrop(&dialog).save(screenshotFolder() + QStringLiteral("/title_bar_buttons_") + runName()
                                         + QStringLiteral(".png")));

    const struct
    {
        QWidget* control;
        const char* picture;
        QSize size; // none where the control takes its own
    } cases[] = {
        {dialog.titlebar()->findChild<QPushButton*>(QStringLiteral("close")),
         ":/icon/resources/images/titlebar/close.png", QSize(24, 24)},
        {dialog.titlebar()->findChild<QPushButton*>(QStringLiteral("VQTitlebar_minimize")),
         ":/icon/resources/images/titlebar/minimize.png", QSize(24, 24)},
        {dialog.titlebar()->findChild<QPushButton*>(QStringLiteral("DlgTitleBar_backBtn")),
         ":/icon/resources/images/titlebar/back.png", QSize(24, 24)},
        {sheet->findChild<QPushButton*>(QStringLiteral("VQFileProperty_close")),
         ":/icon/resources/images/titlebar/close.png", QSize(24, 24)},
        {milestones.findChild<QToolButton*>(QStringLiteral("MilestoneTableWdt_removeBtn")),
         ":/icon/resources/images/delete.png", QSize(50, 25)},
        {calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")),
         ":/icon/resources/images/calendar/prev.png", QSize()},
        {calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")),
         ":/icon/resources/images/calendar/next.png", QSize()},
    };
    for (const auto& c : cases) {
        StyleSheetPictures::expectShownAtItsSize(c.control, QLatin1String(c.picture));
        if (c.control && c.size.isValid())
            EXPECT_EQ(c.control->size(), c.size) << c.picture;
    }

    // With the keyboard's place on it (where a failed sign-in leaves it, as
    // the fields it came from are disabled) a title-bar button shows its ring
    // along its edge, and inside that the same as without.
    QApplication::setActiveWindow(&dialog);
    for (const auto& c : cases) {
        if (!c.control || c.control->window() != &dialog || c.control->focusPolicy() == Qt::NoFocus)
            continue;
        SCOPED_TRACE("with the keyboard's place");
        const QImage before = StyleSheetPictures::shownPixels(c.control);
        c.control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&c] { return c.control->hasFocus(); }));
        const QImage after = StyleSheetPictures::shownPixels(c.control);
        const int edge = qCeil(3 * before.devicePixelRatio());
        const QRect inside = before.rect().adjusted(edge, edge, -edge, -edge);
        EXPECT_EQ(StyleSheetPictures::differing(before.copy(inside), after.copy(inside)), QRect())
            << "the ring runs inside the button";
        StyleSheetPictures::expectShownAtItsSize(c.control, QLatin1String(c.picture));
    }
    sheet->close();
}
