// The pictures of the title bars' buttons and of the property sheet's close
// button, set by the shipped style sheet, on a real X server at scale 1, 2 and
// 1.25: each 24 x 24 button shows its picture at the picture's size, not at
// its own, and on a screen scaled by two it is the picture drawn for that
// scale, pixel for pixel. Skips elsewhere.
#include "AppLoaders.h"
#include "DlgTitleBar.h"
#include "PictureAtScale.h"
#include "ScreenScale.h"
#include "Screenshots.h"
#include "TempProgramFolder.h"
#include "VQDialog.h"
#include "VQFileProperty.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QtMath>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The smallest rectangle of `area` that holds every pixel of `shown` that
// differs from `ground`.
QRect inkIn(const QImage& shown, const QRect& area, const QColor& ground)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 90)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The size of a picture's ink (its pixels at least half seen), in its own
// pixels.
QSize inkOf(const QImage& picture)
{
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) >= 128)
                ink |= QRect(x, y, 1, 1);
    return ink.size();
}

class TitleBarPictures : public ::testing::Test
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

    // Where `button` shows `picturePath` in `window`'s picture: as large on
    // the screen as the picture's ink, and on a screen scaled by two the
    // picture drawn for it. Only what lies `inset` pixels inside the button's
    // edge is looked at (a ring may run along the edge).
    static void expectShownAtItsSize(QWidget* window, QPushButton* button, const QString& picturePath,
                                     int inset = 0)
    {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->size(), QSize(24, 24));
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal scale = shown.devicePixelRatio();
        const QRect place(button->mapTo(window, QPoint(0, 0)) * scale, button->size() * scale);
        const int edge = qCeil(inset * scale);
        const QRect inside = place.adjusted(edge, edge, -edge, -edge);
        const QColor ground = shown.pixelColor(inside.topLeft() + QPoint(1, 1));
        const QRect ink = inkIn(shown, inside, ground);
        const QSize expected = inkOf(QImage(picturePath)) * scale;
        EXPECT_NEAR(ink.width(), expected.width(), 2) << "drawn " << ink.width() << " pixels wide";
        EXPECT_NEAR(ink.height(), expected.height(), 2) << "drawn " << ink.height() << " pixels high";
        if (scale == 2) {
            const QImage picture = PictureAtScale::pictureForScale(picturePath);
            const QPoint at = place.center() - QPoint(picture.width(), picture.height()) / 2;
            EXPECT_GT(ScreenScale::pictureMatchNear(shown, at, picture, ground), 0.95) << "not the picture drawn";
        }
    }

    TempProgramFolder folder;
};

QString runName()
{
    return QStringLiteral("x") + QString::number(ScreenScale::runScale());
}

} // namespace

// A dialog's title bar with all its buttons: back, minimise and close.
TEST_F(TitleBarPictures, ADialogsTitleBarButtons)
{
    VQDialog dialog(QStringLiteral("任务详情"), nullptr);
    dialog.titlebar()->addBackButton();
    dialog.titlebar()->addMinButton();
    dialog.resize(420, 200);
    dialog.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    ASSERT_TRUE(onBackdrop(&dialog).save(screenshotFolder() + QStringLiteral("/title_bar_buttons_") + runName()
                                         + QStringLiteral(".png")));
    const struct
    {
        const char* button;
        const char* picture;
    } cases[] = {
        {"close", ":/icon/resources/images/titlebar/close.png"},
        {"VQTitlebar_minimize", ":/icon/resources/images/titlebar/minimize.png"},
        {"DlgTitleBar_backBtn", ":/icon/resources/images/titlebar/back.png"},
    };
    for (const auto& c : cases)
        expectShownAtItsSize(&dialog, dialog.titlebar()->findChild<QPushButton*>(QLatin1String(c.button)),
                             QLatin1String(c.picture));

    // With the keyboard's place on it (where a failed sign-in leaves it, as
    // the fields it came from are disabled) a button shows its ring along its
    // edge, and the picture inside it as without.
    QApplication::setActiveWindow(&dialog);
    for (const auto& c : cases) {
        auto* button = dialog.titlebar()->findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        if (button->focusPolicy() == Qt::NoFocus)
            continue;
        SCOPED_TRACE("with the keyboard's place");
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([button] { return button->hasFocus(); }));
        expectShownAtItsSize(&dialog, button, QLatin1String(c.picture), 3);
    }
}

// The property sheet's own close button.
TEST_F(TitleBarPictures, ThePropertySheetsCloseButton)
{
    QPointer<VQFileProperty> sheet = new VQFileProperty(nullptr); // deletes itself when closed
    sheet->setFileName(QStringLiteral("验收记录.pdf"));
    sheet->show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    expectShownAtItsSize(sheet, sheet->findChild<QPushButton*>(QStringLiteral("VQFileProperty_close")),
                         QStringLiteral(":/icon/resources/images/titlebar/close.png"));
    sheet->close();
}
