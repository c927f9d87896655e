/*
 * Checks a flow layout that places items left to right and starts a new row when the next one
 * would not fit. Flow builds each fixture from fixed-size tiles, and the tests compare
 * heightForWidth with the geometry that setGeometry gives. They also check that measuring leaves
 * placed tiles alone, and cover an empty layout, out-of-range item access, the minimum size and
 * spacings of -1.
 */
#include "FlowLayout.h"

#include <QHBoxLayout>
#include <QWidget>
#include <QWidgetItem>
#include <gtest/gtest.h>

namespace {

// A widget of a fixed size hint, as a tile of the home page is.
class Tile : public QWidget
{
public:
    explicit Tile(QSize hint)
        : m_hint(hint)
    {
    }
    // Both hints return the same size, so a tile is never laid out smaller or larger than the size
    // it was given.
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Tiles laid out by a flow layout with the given margin and spacings.
struct Flow
{
    // host is declared before layout, so it is built first and can be the layout's parent;
    // addWidget gives each tile to host, whose destruction takes the layout and tiles with it.
    Flow(int margin, int spacing, const QList<QSize>& hints)
        : layout(new FlowLayout(&host, margin, spacing, spacing))
    {
        for (const QSize& hint : hints) {
            tiles.append(new Tile(hint));
            layout->addWidget(tiles.last());
        }
    }
    QWidget host;
    FlowLayout* layout;
    QList<Tile*> tiles;
};

} // namespace

TEST(FlowLayout, WrapsWhenTheNextItemWouldCrossTheRightEdge)
{
    struct Case {
        const char* name;
        int width; // the rectangle's width; margins of 5 take 10 of it
        QList<QSize> items;
        QList<QPoint> expected;
        int height;
    };
    const QSize tile(100, 40);
    // With margin 5 and spacing 10, the first case places tiles at x 5 and 115. The third would
    // end at 324, past the inside edge at 254, so it wraps to y 5+40+10 = 55, for a height of
    // 55+40+5 = 100. In the last case one row of height 70 gives 5+70+5 = 80.
    const Case cases[] = {
        {"three of 100 in 250", 260, {tile, tile, tile}, {{5, 5}, {115, 5}, {5, 55}}, 100},
        // The second item would end on the last column inside: right() is 209.
        {"two of 100 in 210", 220, {tile, tile}, {{5, 5}, {5, 55}}, 100},
        {"two of 100 in 211", 221, {tile, tile}, {{5, 5}, {115, 5}}, 50},
        {"one wider than the row stays", 100, {QSize(300, 40)}, {{5, 5}}, 50},
        {"a taller item sets the row", 400, {tile, QSize(100, 70), tile}, {{5, 5}, {115, 5}, {225, 5}}, 80},
    };
    for (const Case& c : cases) {
        Flow flow(5, 10, c.items);
        EXPECT_EQ(flow.layout->heightForWidth(c.width), c.height) << c.name;
        flow.layout->setGeometry(QRect(0, 0, c.width, 500));
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(flow.tiles.at(i)->geometry(), QRect(c.expected.at(i), c.items.at(i))) << c.name << " item " << i;
    }
}

TEST(FlowLayout, MeasuringMovesNothing)
{
    Flow flow(0, 10, {QSize(100, 40), QSize(100, 40)});
    flow.layout->setGeometry(QRect(0, 0, 500, 100));
    const QRect second = flow.tiles.at(1)->geometry();
    // At width 150 the second tile would start at 110 and end past 149, so it wraps: 40+10+40 =
    // 90.
    EXPECT_EQ(flow.layout->heightForWidth(150), 90);
    EXPECT_EQ(flow.tiles.at(1)->geometry(), second);
}

TEST(FlowLayout, EmptyLayoutIsItsMargins)
{
    QWidget host;
    auto* layout = new FlowLayout(&host, 7, 3, 3);
    // With no items the height is just the top and bottom margins, 7+7 = 14, whatever the width.
    for (int width : {0, 50, 1000})
        EXPECT_EQ(layout->heightForWidth(width), 14);
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->expandingDirections(), Qt::Orientations());
}

TEST(FlowLayout, ItemAccessOutsideTheRangeIsNull)
{
    Flow flow(0, 0, {QSize(10, 10), QSize(20, 20)});
    EXPECT_EQ(flow.layout->itemAt(-1), nullptr);
    EXPECT_EQ(flow.layout->itemAt(2), nullptr);
    EXPECT_EQ(flow.layout->takeAt(-1), nullptr);
    EXPECT_EQ(flow.layout->takeAt(2), nullptr);
    EXPECT_EQ(flow.layout->count(), 2);
    QLayoutItem* taken = flow.layout->takeAt(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->widget(), flow.tiles.at(0));
    EXPECT_EQ(flow.layout->count(), 1);
    delete taken;
}

TEST(FlowLayout, MinimumSizeHoldsTheLargestItemAndTheMargins)
{
    Flow flow(4, 10, {QSize(100, 20), QSize(60, 45)});
    // The widest item (100) and the tallest (45), each plus 4 on both sides, give 108 by 53;
    // spacing plays no part.
    EXPECT_EQ(flow.layout->minimumSize(), QSize(108, 53));
    EXPECT_EQ(flow.layout->sizeHint(), flow.layout->minimumSize());
}

TEST(FlowLayout, SpacingOfMinusOneComesFromTheParent)
{
    // Inside a layout (not a widget) the parent layout's spacing decides.
    QWidget host;
    auto* outer = new QHBoxLayout(&host);
    outer->setSpacing(6);
    auto* flow = new FlowLayout(0, -1, -1);
    outer->addLayout(flow);
    // A spacing of -1 is taken from the enclosing layout, here 6.
    EXPECT_EQ(flow->horizontalSpacing(), 6);
    EXPECT_EQ(flow->verticalSpacing(), 6);

    // Set spacings are kept as given.
    FlowLayout fixed(0, 4, 9);
    EXPECT_EQ(fixed.horizontalSpacing(), 4);
    EXPECT_EQ(fixed.verticalSpacing(), 9);
    // No parent: nothing to ask.
    FlowLayout orphan(0, -1, -1);
    EXPECT_EQ(orphan.horizontalSpacing(), -1);
}
