#pragma once

// What the screenshot tests check of the standard controls, which have one
// look across the program: scroll bars, menus, tool tips, check boxes, text
// boxes and drop-down lists. Each check looks at the pixels the control shows
// and returns what it found wrong, for the failure message.


#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include "WaitUntil.h"

#include <functional>

namespace ControlLook {

// The colours of the program's style sheet that these controls are drawn in.
inline QColor handleColour() { return QColor(0xc9, 0xd1, 0xd9); }
inline QColor boxBorderColour() { return QColor(0xd5, 0xdb, 0xe1); }
inline QColor focusColour() { return QColor(0x00, 0x94, 0xf1); }
inline QColor menuBorderColour() { return QColor(0xe1, 0xe4, 0xe6); }
inline QColor highlightColour() { return QColor(0xea, 0xf5, 0xfe); }

inline bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QString named(const QColor& colour)
{
    return colour.name();
}

// The picture of a scroll bar, or of the strip of a page where its bar
// stands, on its ground: a handle in the program's colour, no arrows, no
// track of another colour.
inline QStringList scrollBarFaults(const QImage& bar, const QColor& ground)
{
    int handle = 0;
    int dark = 0;
    int other = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) {
            const QColor pixel = bar.pixelColor(x, y);
            if (pixel.lightness() < 140)
                ++dark;
            else if (near(pixel, handleColour()))
                ++handle;
            else if (!near(pixel, ground))
                ++other;
        }
    QStringList faults;
    if (dark > 0)
        faults << QStringLiteral("%1 dark pixels (arrows, a frame)").arg(dark);
    if (handle == 0)
        faults << QStringLiteral("no handle in the program's colour");
    if (other > bar.width() * bar.height() / 10)
        faults << QStringLiteral("%1 of %2 pixels neither ground nor handle").arg(other).arg(bar.width() * bar.height());
    return faults;
}

// A shown scroll bar: thin, and drawn as above on the ground its window
// shows behind it (the bar alone has none).
inline QStringList scrollBarFaults(QScrollBar* bar, const QColor& ground)
{
    QStringList faults;
    const int thickness = bar->orientation() == Qt::Vertical ? bar->width() : bar->height();
    if (thickness > 10)
        faults << QStringLiteral("%1 pixels thick").arg(thickness);
    QWidget* window = bar->window();
    const QImage picture = window->grab(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())).toImage();
    return faults + scrollBarFaults(picture, ground);
}

// Every scroll bar shown in a window, on the ground it stands on; a window
// without one is a fault too (the check would look at nothing).
inline QStringList shownScrollBarFaults(QWidget* window, const QColor& ground)
{
    QStringList faults;
    int shown = 0;
    for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (!bar->isVisible())
            continue;
        ++shown;
        for (const QString& fault : scrollBarFaults(bar, ground))
            faults << bar->parentWidget()->objectName() + QStringLiteral(": ") + fault;
    }
    if (shown == 0)
        faults << QStringLiteral("no scroll bar shown");
    return faults;
}

// A shown menu with its first action highlighted (setActiveAction): the
// menus' border, the highlighted row on the highlight colour, the next row on
// white.
inline QStringList menuFaults(QMenu* menu)
{
    QStringList faults;
    const QList<QAction*> actions = menu->actions();
    if (actions.size() < 2)
        return {QStringLiteral("fewer than two actions")};
    const QImage picture = menu->grab().toImage();
    const QColor edge = picture.pixelColor(0, picture.height() / 2);
    if (!near(edge, menuBorderColour()))
        faults << QStringLiteral("border %1").arg(named(edge));
    const QRect first = menu->actionGeometry(actions.at(0));
    const QColor highlighted = picture.pixelColor(first.left() + 4, first.center().y());
    if (!near(highlighted, highlightColour()))
        faults << QStringLiteral("highlighted row on %1").arg(named(highlighted));
    const QRect second = menu->actionGeometry(actions.at(1));
    const QColor plain = picture.pixelColor(second.left() + 4, second.center().y());
    if (!near(plain, Qt::white))
        faults << QStringLiteral("plain row on %1").arg(named(plain));
    return faults;
}

// The tool tip on the screen now, if any.
inline QWidget* shownToolTip()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            return window;
    return nullptr;
}

// The picture of the tool tip on the screen now; null when none is. Taken at
// once: a tip goes by itself (when the pointer's window changes, or after a
// while), so that a look after the events have run again may find it gone.
inline QImage shownToolTipPicture()
{
    QWidget* tip = shownToolTip();
    return tip ? tip->grab().toImage() : QImage();
}

// A tool tip's picture: white inside the border of the text boxes.
inline QStringList toolTipFaults(const QImage& picture)
{
    QStringList faults;
    const QColor edge = picture.pixelColor(0, picture.height() / 2);
    const QColor inside = picture.pixelColor(2, 2);
    if (!near(edge, boxBorderColour()))
        faults << QStringLiteral("border %1").arg(named(edge));
    if (!near(inside, Qt::white))
        faults << QStringLiteral("ground %1").arg(named(inside));
    return faults;
}

// The share of a check box's indicator that shows the picture, drawn on the
// ground the box stands on.
inline double indicatorMatch(QCheckBox* box, const QString& picturePath, const QColor& ground)
{
    const QImage picture(picturePath);
    if (picture.isNull())
        return 0;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QImage expected(picture.size(), QImage::Format_RGB32);
    expected.fill(ground);
    QPainter(&expected).drawImage(0, 0, picture);
    const QImage shown = box->grab().toImage().copy(QRect(indicator.topLeft(), picture.size()));
    int same = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            same += near(shown.pixelColor(x, y), expected.pixelColor(x, y), 24) ? 1 : 0;
    return double(same) / (expected.width() * expected.height());
}

// How many pixels of a control its keyboard focus changes (its window made
// the active one, as the desktop does). A focus that shows changes at least a
// ring around the control: its width plus its height.
inline int focusChangedPixels(QWidget* control)
{
    QApplication::setActiveWindow(control->window());
    control->clearFocus();
    QApplication::processEvents();
    const QImage without = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage with = control->grab().toImage();
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            changed += near(with.pixelColor(x, y), without.pixelColor(x, y), 24) ? 0 : 1;
    return changed;
}

// A text box on its ground: rounded corners and a border of the text boxes'
// colour, or of the focus colour while it has the focus.
inline QStringList textBoxFaults(QWidget* box, const QColor& ground)
{
    QStringList faults;
    const QImage picture = box->grab().toImage();
    const QColor corner = picture.pixelColor(0, 0);
    const QColor edge = picture.pixelColor(0, picture.height() / 2);
    if (!near(corner, ground, 60))
        faults << QStringLiteral("square corner %1").arg(named(corner));
    if (!near(edge, box->hasFocus() ? focusColour() : boxBorderColour()))
        faults << QStringLiteral("border %1").arg(named(edge));
    return faults;
}

// A control that looks clickable: the hand cursor, its text in the ink
// colour, and another ground under the pointer than beside it. Moves the
// pointer over the control and away again.
inline QStringList clickableFaults(QWidget* control, const QColor& ink)
{
    QStringList faults;
    if (control->cursor().shape() != Qt::PointingHandCursor)
        faults << QStringLiteral("no hand cursor");
    const QImage plain = control->grab().toImage();
    int inked = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            inked += near(plain.pixelColor(x, y), ink, 40) ? 1 : 0;
    if (inked < 10)
        faults << QStringLiteral("no text in %1").arg(named(ink));
    QTest::mouseMove(control, control->rect().center());
    if (!waitUntil([control] { return control->underMouse(); }))
        faults << QStringLiteral("the pointer never came over it");
    QCoreApplication::processEvents();
    const QImage hovered = control->grab().toImage();
    QTest::mouseMove(control->window(), QPoint(0, 0));
    const QPoint ground(3, plain.height() / 2);
    if (hovered.pixelColor(ground) == plain.pixelColor(ground))
        faults << QStringLiteral("the same ground %1 under the pointer").arg(named(plain.pixelColor(ground)));
    return faults;
}

// Where each row's text starts in a shown drop-down list: the first column,
// from the list's left edge, in which the row holds ink.
inline QList<int> rowTextStarts(QAbstractItemView* list, const QColor& ground)
{
    QList<int> starts;
    const QImage picture = list->viewport()->grab().toImage();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        if (rect.isEmpty() || rect.bottom() >= picture.height())
            continue;
        int start = -1;
        for (int x = 0; x < picture.width() && start < 0; ++x)
            for (int y = rect.top() + 2; y < rect.bottom() - 1 && start < 0; ++y)
                if (picture.pixelColor(x, y).lightness() < ground.lightness() - 80)
                    start = x;
        starts << start;
    }
    return starts;
}

// A drop-down list's rows (rowTextStarts) all start at one indent, off the
// list's border; fewer rows than the list should show is a fault too.
inline QStringList rowIndentFaults(const QList<int>& starts, int rows)
{
    QStringList faults;
    if (starts.size() < rows)
        faults << QStringLiteral("%1 rows shown, %2 expected").arg(starts.size()).arg(rows);
    for (int row = 0; row < starts.size(); ++row) {
        if (starts.at(row) != starts.first())
            faults << QStringLiteral("row %1 starts at %2, the first at %3").arg(row).arg(starts.at(row)).arg(starts.first());
        if (starts.at(row) < 4)
            faults << QStringLiteral("row %1 against the border").arg(row);
    }
    return faults;
}

} // namespace ControlLook
