#include "CustomTabStyle.h"
#include "TabWidget.h"
#include "VQMenu.h"

#include "HeapGrowth.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// Red pixels inside the rectangle of the image.
int redPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += isRed(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Pixels of the style sheet's blue for marked entries (#0094f1) inside the area.
int bluePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += (qRed(pixel) < 60 && qGreen(pixel) > 110 && qGreen(pixel) < 190 && qBlue(pixel) > 200) ? 1 : 0;
        }
    return count;
}

// Where the mark of an action goes: a 5-pixel dot at x 15, centred on the row.
QRect dotArea(const QRect& actionRect)
{
    return QRect(15, actionRect.top() + actionRect.height() / 2 - 2, 6, 6);
}

struct MenuFixture {
    MenuFixture()
    {
        for (const char* text : {"检查更新", "设置", "退出"})
            actions << menu.addAction(QString::fromUtf8(text));
    }
    QImage image() { return menu.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    VQMenu menu{nullptr};
    QList<QAction*> actions;
};

} // namespace

TEST(VQMenu, MarkedEntriesGetARedDot)
{
    MenuFixture f;
    f.menu.setNeedUpdate(f.actions[1]);
    f.menu.setNeedUpdate(f.actions[1]); // a second mark is the same mark
    const QImage marked = f.image();
    EXPECT_GT(redPixels(marked, dotArea(f.menu.actionGeometry(f.actions[1]))), 6);
    EXPECT_EQ(redPixels(marked, dotArea(f.menu.actionGeometry(f.actions[0]))), 0);
    EXPECT_EQ(redPixels(marked, dotArea(f.menu.actionGeometry(f.actions[2]))), 0);
    EXPECT_EQ(f.menu.property("update_type").toInt(), 0) << "the property goes back after painting";

    f.menu.cancelNeedUpdate(f.actions[1]);
    EXPECT_EQ(redPixels(f.image(), f.menu.rect()), 0);
}

TEST(VQMenu, WithoutMarksPaintsLikeAPlainMenu)
{
    MenuFixture f;
    QMenu plain;
    for (QAction* action : f.actions)
        plain.addAction(action->text());
    f.menu.cancelNeedUpdate(f.actions[0]); // never marked: changes nothing
    EXPECT_EQ(f.image(), plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST(VQMenu, MarkOutsideTheRepaintedAreaIsNotDrawn)
{
    MenuFixture f;
    f.menu.setNeedUpdate(f.actions[2]);
    f.menu.ensurePolished();
    f.menu.adjustSize();
    QImage image(f.menu.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Repaint only the first entry's row.
    f.menu.render(&image, QPoint(), QRegion(f.menu.actionGeometry(f.actions[0])));
    EXPECT_EQ(redPixels(image, f.menu.rect()), 0);
}

TEST(VQMenu, DeletedMarkedActionIsForgotten)
{
    MenuFixture f;
    f.menu.setNeedUpdate(f.actions[0]);
    delete f.actions[0];
    EXPECT_EQ(redPixels(f.image(), f.menu.rect()), 0);
}

namespace {

// Counts paint events, to see that painting the marks comes to rest.
class CountingMenu : public VQMenu
{
public:
    CountingMenu() : VQMenu(nullptr) {}
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        VQMenu::paintEvent(event);
    }
};

} // namespace

TEST(VQMenu, PaintingMarksDoesNotRepaintForever)
{
    // Under the shipped style sheet restyling for the marks changes the
    // menu's palette; that must not schedule yet another paint.
    QFile shipped(QStringLiteral(KX_DEFAULT_QSS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString defaultSheet = QString::fromUtf8(shipped.readAll());
    ASSERT_TRUE(defaultSheet.contains(QLatin1String("update_type")));
    for (const QString& sheet : {QString(), defaultSheet}) {
        qApp->setStyleSheet(sheet);
        CountingMenu menu;
        QAction* action = menu.addAction(QStringLiteral("检查更新"));
        menu.addAction(QStringLiteral("设置"));
        menu.setNeedUpdate(action);
        menu.popup(QPoint(100, 100));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_LT(menu.paints, 5) << (sheet.isEmpty() ? "no style sheet" : "shipped style sheet");
        const QImage image = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(redPixels(image, dotArea(menu.actionGeometry(action))), 6);
        if (!sheet.isEmpty()) {
            // The sheet still styles the marked entry apart: its text is blue.
            EXPECT_GT(bluePixels(image, menu.actionGeometry(action)), 10);
            EXPECT_EQ(bluePixels(image, menu.actionGeometry(menu.actions().at(1))), 0);
        }
        menu.hide();
    }
    qApp->setStyleSheet(QString());
}

namespace {

// Tabs of the size the project page gives them, stacked on the left.
class ProjectTabBar : public QTabBar
{
public:
    ProjectTabBar()
    {
        setShape(QTabBar::RoundedWest);
        setExpanding(false);
        for (int i = 0; i < 5; ++i)
            addTab(QString());
        style = new CustomTabStyle(this);
        setStyle(style);
        resize(kWidth, 5 * kHeight + 40);
    }
    ~ProjectTabBar() override
    {
        setStyle(nullptr);
        delete style;
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 48;
    CustomTabStyle* style;

protected:
    QSize tabSizeHint(int) const override { return QSize(kWidth, kHeight); }
};

// A paint device that only records the texts drawn on it.
class TextRecorder : public QPaintDevice
{
public:
    QStringList texts;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 400;
        case PdmHeight: return 400;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder* owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_owner->texts << item.text(); }
        Type type() const override { return User; }

    private:
        TextRecorder* m_owner;
    };

    mutable Engine m_engine{this};
};

QStringList textsOfTab(ProjectTabBar& bar, int index)
{
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.shape = bar.shape();
    option.rect = QRect(0, index * ProjectTabBar::kHeight, ProjectTabBar::kWidth, ProjectTabBar::kHeight);
    TextRecorder recorder;
    QPainter painter(&recorder);
    bar.style->drawControl(QStyle::CE_TabBarTabLabel, &option, &painter, &bar);
    painter.end();
    return recorder.texts;
}

} // namespace

TEST(CustomTabStyle, TitlesAndBadgeTexts)
{
    ProjectTabBar bar;
    const char* const titles[] = {"项目动态", "项目云文件", "任务", "项目概览", "与我相关"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(textsOfTab(bar, i), QStringList{QString::fromUtf8(titles[i])}) << i;

    const struct {
        int count;
        const char* badge; // null: no badge
    } cases[] = {{0, nullptr}, {7, "7"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto& c : cases) {
        bar.style->setCount(2, c.count);
        QStringList expected{QString::fromUtf8(titles[2])};
        if (c.badge)
            expected << QString::fromLatin1(c.badge);
        EXPECT_EQ(textsOfTab(bar, 2), expected) << c.count;
    }
}

TEST(CustomTabStyle, CurrentTabMarkerSeparatorAndBadgeSpots)
{
    ProjectTabBar bar;
    bar.setCurrentIndex(1);
    bar.style->setCount(2, 7);
    bar.style->setCount(3, 0);
    const QImage image = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const int h = ProjectTabBar::kHeight;
    auto middle = [h](int index) { return index * h + h / 2; };
    const QRect tab0 = bar.tabRect(0);
    ASSERT_EQ(tab0.height(), h);

    // The blue marker runs down the current tab's left side only.
    EXPECT_EQ(image.pixel(tab0.x() + 2, middle(1)), qRgb(0, 148, 241));
    EXPECT_NE(image.pixel(tab0.x() + 2, middle(0)), qRgb(0, 148, 241));
    EXPECT_NE(image.pixel(tab0.x() + 2, middle(2)), qRgb(0, 148, 241));

    // The separator lines the right edge except beside the current tab.
    const int right = tab0.right();
    EXPECT_EQ(image.pixel(right, middle(0)), qRgb(225, 228, 230));
    EXPECT_EQ(image.pixel(right, middle(3)), qRgb(225, 228, 230));
    EXPECT_NE(image.pixel(right, middle(1)), qRgb(225, 228, 230));

    // The badge (24 x 16) sits 20 pixels from the right, centred on the row.
    auto badgeArea = [&](int index) { return QRect(ProjectTabBar::kWidth - 24 - 20, middle(index) - 8, 24, 16); };
    EXPECT_GT(redPixels(image, badgeArea(2)), 100);
    EXPECT_EQ(redPixels(image, badgeArea(3)), 0) << "a count of 0";
    EXPECT_EQ(redPixels(image, badgeArea(4)), 0) << "no count stored";
}

// The tab bar repaints whenever the window does (after every dialog, on every
// hover): each paint must leave nothing behind, the icons' pictures included.
TEST(CustomTabStyle, RepaintingKeepsNothing)
{
    ProjectTabBar bar;
    bar.setCurrentIndex(1);
    const long long grown = heapGrowth(10, 100, [&bar] { bar.grab(); });
    EXPECT_LT(grown, 100 * 1024) << "bytes kept after 100 paints";
}

namespace {

// Pixels of the area that are not white.
int notWhitePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

} // namespace

// As the project page has them, under the shipped style sheet: the tabs lie
// flat on the white bar, none drawn as a grey raised button, and the tab
// style still draws the current tab's marker.
TEST(CustomTabStyle, UnderTheShippedStyleSheetTheProjectTabsAreFlat)
{
    QFile shipped(QStringLiteral(KX_DEFAULT_QSS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly | QIODevice::Text));
    qApp->setStyleSheet(QString::fromUtf8(shipped.readAll()));
    {
        TabWidget tabs(nullptr);
        tabs.setObjectName(QStringLiteral("PrjTabWidget"));
        tabs.setDocumentMode(true);
        for (int i = 0; i < 5; ++i)
            tabs.addTab(new QWidget, QString());
        tabs.setCurrentIndex(1);
        tabs.resize(900, 500);
        tabs.show();
        QApplication::processEvents();
        QTabBar* bar = tabs.tabBar();
        const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int index : {0, 2, 3, 4}) {
            // Right of the caption, short of the separator at the right edge.
            const QRect tab = bar->tabRect(index);
            const QRect empty(tab.left() + 110, tab.top() + 4, tab.width() - 120, tab.height() - 8);
            EXPECT_EQ(notWhitePixels(image, empty), 0) << "tab " << index;
        }
        const QRect current = bar->tabRect(1);
        EXPECT_EQ(image.pixel(current.left() + 2, current.center().y()), qRgb(0, 148, 241));
    }
    qApp->setStyleSheet(QString());
}
