#pragma once

#include "BoundedPicture.h"
#include "KXUIUtilityGlobal.h"

#include <QSize>
#include <QString>

#include <functional>

class QLabel;
class QObject;

// Pictures from outside the program decoded off the user-interface thread:
// decodeBoundedPictureFile on the pictures' own two threads (the decodes
// asked for beyond two wait, in the order asked), the result handed over on
// the thread of the object that asked for it, which may go at any time.
//
// Threads: call from the receiver's (the label's) thread, which must run an
// event loop; `done` runs there.

using BoundedPictureDone = std::function<void(const BoundedPicture& picture)>;

// Decodes the file at path for `shown` (as decodeBoundedPictureFile) and hands
// the result to done. When receiver is deleted, or its decodes are stopped,
// before that, done is never called, a decode that has not begun never
// begins, and one that has ends at its next read of the file.
KXUI_EXPORT void decodeBoundedPictureLater(const QString& path, const QSize& shown, Qt::AspectRatioMode mode,
                                           QObject* receiver, BoundedPictureDone done);

// Stops every decode asked for with receiver that has not handed its result
// over (those of showBoundedPictureLater too).
KXUI_EXPORT void stopBoundedPicturesLater(QObject* receiver);

// Shows the picture file at path on label, decoded to cover `shown` (the size
// it takes on the screen, the label's own measure) at the screen's scale, or
// with Qt::IgnoreAspectRatio stretched to it (a picture shown whole in a place
// of another shape). What the label shows now stays until the picture is
// there, and for good when the file is no picture or one too large (ended,
// when given, runs after the picture is set, or is not, and tells which). A
// later call for the same label stops one that has not ended, so an older
// picture never replaces a newer one; so does stopBoundedPicturesLater(label),
// which a caller setting the label's picture otherwise calls first.
KXUI_EXPORT void showBoundedPictureLater(QLabel* label, const QString& path, const QSize& shown,
                                         BoundedPictureDone ended = {},
                                         Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding);

// The largest a picture from outside is shown: the large-picture viewer's box.
constexpr int kLargestShownPicture = 600;

// Shows the picture file at path on label, whatever it comes from: one of the
// program's own (a resource, ":/...") at once, at the screen's scale
// (loadPicture); any other later, as showBoundedPictureLater, to cover the
// label's largest size, at most kLargestShownPicture a side, ended then
// running as there. Returns the size the label shows now: the program's
// picture's (empty when it does not load); empty for a picture that comes
// later.
KXUI_EXPORT QSize showPictureFile(QLabel* label, const QString& path, BoundedPictureDone ended = {});

// The file whose picture label shows, as showPictureFile or
// showBoundedPictureLater put it there; empty when none has come.
KXUI_EXPORT QString shownPictureFile(const QLabel* label);
