#pragma once

// A program folder for the main program against the sample stand-ins, laid
// out as scripts/run lays out the demo's: the data folders of the built
// program folder and a version file of version 7. Header only, Qt Core.

#include "WriteFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kxbench {

// Copies the file or the folder at from, with all below it, to to.
inline bool copyTree(const QString& from, const QString& to)
{
    if (QFileInfo(from).isDir()) {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
                return false;
        return true;
    }
    return QFile::copy(from, to);
}

// Lays out folder from the built program folder at built.
inline bool layOutDemoFolder(const QString& built, const QString& folder)
{
    for (const char* part : {"DBDrivers", "UserData", "qss", "script", "resources", "language"}) {
        const QString from = built + QLatin1Char('/') + QLatin1String(part);
        if (QFileInfo::exists(from) && !copyTree(from, folder + QLatin1Char('/') + QLatin1String(part)))
            return false;
    }
    QDir().mkpath(folder + QStringLiteral("/config"));
    return writeFile(folder + QStringLiteral("/config/config"), R"({"channel": 1000, "version": "7"})");
}

} // namespace kxbench
