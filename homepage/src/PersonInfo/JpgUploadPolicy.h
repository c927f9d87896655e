#pragma once

#include "PersonInfo/UploadPicturePolicy.h"

#include <QTemporaryDir>

#include <memory>

// Any other picture goes up as a copy named "<base>.png" (the avatar's
// address ends in ".png" whatever the picture), made in a fresh private
// folder inside the user's own temporary folder. The folder goes after a
// successful upload, and with the policy.
class JpgUploadPolicy : public UploadPicturePolicy
{
public:
    JpgUploadPolicy();
    ~JpgUploadPolicy() override;

    // Copies the picture again on every call; empty when no copy could be made.
    QString uploadPath() override;
    void cleanUp() override;

    // The copy's path while it exists (empty otherwise).
    QString tempPath() const { return m_tempPath; }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_tempPath;
};
