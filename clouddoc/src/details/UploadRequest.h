#pragma once

#include <QString>

// What one upload thread is given.
struct UploadRequest
{
    QString localPath;
    QString key;
    // The key is the file's content key (fileObjectKey()), worked out on the
    // upload thread; key is not used.
    bool keyFromContent = false;
    // Where the upload id is kept for resuming; empty: never resumed.
    QString resumeGroup;
};
