#pragma once

#include "KXUIUtilityGlobal.h"

#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;
class QMovie;

// Pictures as sharp as the screen. Each picture of the program's resources is
// drawn twice: "name.png", and beside it "name@2x.png", twice as large, for a
// screen scaled by more than one (by 1.5 too: the larger one, scaled down).
// Qt takes the larger one by itself for icons and for the style sheet's
// pictures; a pixmap loaded from a file name is loaded through loadPicture().
// A style sheet's "image" shows at its size only in room no larger than the
// picture (a padding makes the room), an icon only at an icon size no larger
// than the picture: in larger room Qt shows the larger file at its own pixel
// size, up to twice as large.
// User-interface thread only.

// Asks Qt for pixmaps at the screen's scale (Qt::AA_UseHighDpiPixmaps). Every
// program of ours calls it first, before it makes its application object.
KXUI_EXPORT void useScreenPictures();

// The file at `path`, or, for one of the program's pictures (a resource,
// ":/..."), its "@2x" file when the screens are scaled (the application's
// device pixel ratio is above 1) and there is one; `scale`, when given, is set
// to the scale the file was drawn for (1 or 2). A file of the user's is taken
// as it is, whatever lies beside it.
KXUI_EXPORT QString pictureFileFor(const QString& path, qreal* scale = nullptr);

// Loads pictureFileFor(path) (the format as QPixmap::load takes it) and marks
// the pixmap with the scale it was drawn for, so that it shows at the size of
// the picture at `path`. A null pixmap when nothing loads.
KXUI_EXPORT QPixmap loadPicture(const QString& path, const char* format = nullptr);

// The size a pixmap takes on the screen (a pixmap drawn at scale 2 takes half
// its pixels); a null pixmap takes none.
KXUI_EXPORT QSize shownSize(const QPixmap& pixmap);

// Plays the looping animation at `path`, one of the program's resources, on
// `label` as sharp as the screen: on a scaled screen the animation drawn for
// the scale ("name@2x.gif" beside it), each frame shown as the label's pixmap
// marked with that scale, at the animation's size on the screen (a label's own
// movie would show the frames blown up). The movie returned is the label's
// child, started, its first frame shown already; deleting it ends the
// animation and leaves the label to show something else.
KXUI_EXPORT QMovie* playAnimation(QLabel* label, const QString& path);
