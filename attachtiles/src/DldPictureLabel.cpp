/*
 * A thumbnail label that opens the large picture only once its local copy names a picture.
 */
#include "DldPictureLabel.h"

#include "PictureFunctions.h"

DldPictureLabel::DldPictureLabel(QWidget* parent)
    : ThumbnailLabel(parent)
{
}

void DldPictureLabel::setPicture(const QString& key, const QString& folder)
{
    showThumbnail(key, folder);
}

void DldPictureLabel::onViewPicture(QVariant pathVar)
{
    // An empty localPath, from a label not yet given a key, opens nothing.
    if (pictureFileType(localPath()) != PictureFileKind)
        return;
    const QString url = pathVar.toString();
    if (url.isEmpty())
        return;
    viewLargePicture(url);
}
