#pragma once

#include <QString>

// One cloud file of a project, as the service hands it to its callers.
struct DVNFileInfo
{
    QString url;         // the object key of the stored file; downloads use it
    QString fileId;      // the backend's id of the file
    QString name;        // the file's name as uploaded
    double size = 0;     // KiB
    QString uploadTime;  // local time, "yyyy-MM-dd hh:mm:ss"
    QString creatorName; // who uploaded it
    QString jobType;     // the uploader's job in the project
    QString projectId;   // empty in file lists; set by the registration of an upload
};
