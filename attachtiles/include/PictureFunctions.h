#pragma once

#include "BoundedPictureLater.h"
#include "KXAttachTilesGlobal.h"

#include <QSize>
#include <QString>

class QLabel;
class QWidget;

// What the program does wherever it shows a picture, a file or an avatar.

// Picture kinds of a file name; also the attachment type sent with tasks and
// reports.
enum PictureFileKind { OtherFileKind = 1, PictureFileKind = 2 };

// PictureFileKind when the name's suffix is exactly "jpg", "png", "bmp" or
// "jpeg" (case counts: "x.JPG" is another file), else OtherFileKind.
KXATTACHTILES_EXPORT int pictureFileType(const QString& path);

// The outline icon of the file's type (one of the program's pictures).
KXATTACHTILES_EXPORT QString typeIconPicture(const QString& path);

// Shows a picture file itself, any other file as the outline icon of its type
// (showPictureFile: one of the program's pictures at once; a picture from
// outside later, its format found from its first bytes, decoded within bounds
// off this thread to the label's size, the label keeping what it showed until
// then and for good when the file is no picture or too large). Returns the
// size the label shows now (empty when nothing could be loaded, or the
// picture comes later). User-interface thread only.
KXATTACHTILES_EXPORT QSize setFilePixmap(QLabel* label, const QString& path);

// Shows a file as a tile side pixels wide (at the screen's scale): a picture
// whole, stretched to the tile's square, decoded at the tile's size off the
// window's thread (BoundedPictureLater.h) and shown once it is there (a file
// that is no picture, or one too large, shows its type's icon; ended, when
// given, is told after either); any other file at once, as setFilePixmap
// does. A later call for the label, and stopBoundedPicturesLater, stop a
// decode that has not ended.
KXATTACHTILES_EXPORT void setTilePixmap(QLabel* label, const QString& path, int side,
                                        BoundedPictureDone ended = {});

// Shows the avatar file at path on label: the default avatar while it comes,
// and for good when there is none at path or it is no picture; a label that
// shows that file's picture already keeps it while it comes again.
KXATTACHTILES_EXPORT void setAvatarPixmap(QLabel* label, const QString& path);

// Shapes the widget by the mask picture scaled to size (black shows, white
// does not), with soft edges at the screen's scale; false, and the widget left
// alone, when the picture does not exist.
KXATTACHTILES_EXPORT bool setWidgetMask(QWidget* widget, QSize size, const QString& maskFile);

// Whether uin can name a user's avatar: decimal digits only.
KXATTACHTILES_EXPORT bool isAvatarUserId(const QString& uin);
// "<program folder>/UserData/header/<uin>.png", where avatar downloads write
// and avatar labels read; empty for a uin that is not all digits.
KXATTACHTILES_EXPORT QString avatarFilePath(const QString& uin);
