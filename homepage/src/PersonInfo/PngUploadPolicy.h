#pragma once

#include "PersonInfo/UploadPicturePolicy.h"

// A PNG picture goes up from where it is.
class PngUploadPolicy : public UploadPicturePolicy
{
public:
    QString uploadPath() override { return path; }
    void cleanUp() override {}
};
