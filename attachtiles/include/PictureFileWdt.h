#pragma once

#include "KXAttachTilesGlobal.h"
#include "ThumbnailLabel.h"

// The picture of an attachment tile: a thumbnail of a picture in the cloud,
// or a user's avatar. A click on a picture opens the large-picture viewer.
class KXATTACHTILES_EXPORT PictureFileWdt : public ThumbnailLabel
{
    Q_OBJECT
public:
    explicit PictureFileWdt(QWidget* parent);

    // Shows the thumbnail of key, kept as "<folder>/<key>".
    void setFile(const QString& key, const QString& folder);
    // Downloads the user's avatar into the avatar cache and shows it when it
    // has arrived; returns the cache file. A user id that is not all digits
    // gets no file and no download (empty result).
    QString downloadAvatar(const QString& userId);

public slots:
    void onViewPicture(QVariant pathVar) override;
};
