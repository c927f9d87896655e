/*
 * Thin front over its thumbnail label: showing a keyed file, fetching an avatar, and opening a
 * picture in the large viewer.
 */
#include "PictureFileWdt.h"

#include "PictureFunctions.h"

PictureFileWdt::PictureFileWdt(QWidget* parent)
    : ThumbnailLabel(parent)
{
}

void PictureFileWdt::setFile(const QString& key, const QString& folder)
{
    showThumbnail(key, folder);
}

QString PictureFileWdt::downloadAvatar(const QString& userId)
{
    downloadAvatarInto(userId);
    return localPath();
}

void PictureFileWdt::onViewPicture(QVariant pathVar)
{
    const QString url = pathVar.toString();
    // Empty values and non-picture suffixes open nothing.
    if (url.isEmpty() || pictureFileType(url) != PictureFileKind)
        return;
    viewLargePicture(url);
}
