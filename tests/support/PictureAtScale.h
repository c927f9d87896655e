#pragma once

// What the tests check of the program's pictures on a scaled screen: that a
// picture loaded from its name, as a pixmap through loadPicture() and as an
// icon through QIcon, comes from the file drawn for the run's scale (on a
// screen scaled by two "name@2x.png"), at the size of the picture on the
// screen. Header only; the test links the widget library.

#include "ScreenPictures.h"
#include "ScreenScale.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace PictureAtScale {

// Pixmaps hold their pixels premultiplied, which loses a little of a partly
// see-through pixel: pictures are compared so.
constexpr QImage::Format kShownForm = QImage::Format_ARGB32_Premultiplied;

// A picture of the program in the file drawn for this run's scale, as Qt
// loads it: "name@2x.png" on a screen scaled by two.
inline QImage pictureForScale(const QString& path)
{
    QString file = path;
    if (ScreenScale::runScale() > 1)
        file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    return QImage(file);
}

// What is wrong with the picture at `path` as the program loads it at this
// run's scale; empty when it comes from the file drawn for the scale, both as
// a pixmap and as an icon.
inline QStringList problems(const QString& path)
{
    const qreal scale = ScreenScale::runScale();
    const QImage drawn = pictureForScale(path).convertToFormat(kShownForm);
    if (drawn.isNull())
        return {QStringLiteral("no picture drawn for scale %1").arg(scale)};
    const QSize onScreen = QImage(path).size();
    QStringList found;
    const QPixmap pixmap = loadPicture(path);
    if (pixmap.devicePixelRatio() != scale)
        found << QStringLiteral("the pixmap is for scale %1").arg(pixmap.devicePixelRatio());
    if (shownSize(pixmap) != onScreen)
        found << QStringLiteral("the pixmap shows larger or smaller than the picture");
    if (pixmap.toImage().convertToFormat(kShownForm) != drawn)
        found << QStringLiteral("the pixmap is not the picture drawn for the scale");
    const QPixmap icon = QIcon(path).pixmap(onScreen);
    if (icon.devicePixelRatio() != scale)
        found << QStringLiteral("the icon is for scale %1").arg(icon.devicePixelRatio());
    if (icon.toImage().convertToFormat(kShownForm) != drawn)
        found << QStringLiteral("the icon is not the picture drawn for the scale");
    return found;
}

} // namespace PictureAtScale
