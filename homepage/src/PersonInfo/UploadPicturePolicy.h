#pragma once

#include <QString>

// Which file an avatar upload sends for the picture the user chose.
class UploadPicturePolicy
{
public:
    virtual ~UploadPicturePolicy() = default;

    // The file to upload; empty when there is none to send.
    virtual QString uploadPath() = 0;
    // Called after a successful upload.
    virtual void cleanUp() = 0;

    QString path; // the picture chosen
};
