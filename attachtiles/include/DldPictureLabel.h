#pragma once

#include "KXAttachTilesGlobal.h"
#include "ThumbnailLabel.h"

// A thumbnail of a picture in the cloud that opens the large picture on a
// click, once the label shows a picture.
class KXATTACHTILES_EXPORT DldPictureLabel : public ThumbnailLabel
{
    Q_OBJECT
public:
    explicit DldPictureLabel(QWidget* parent);

    // Shows the thumbnail of key, kept as "<folder>/<key>".
    void setPicture(const QString& key, const QString& folder);

public slots:
    void onViewPicture(QVariant pathVar) override;
};
