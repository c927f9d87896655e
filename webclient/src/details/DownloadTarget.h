#pragma once

#include <QString>

// Rules for the files a download writes.
namespace DownloadTarget {

// Makes the folder of path (the part before its last "/") when it is missing,
// one level only: its parent must exist. False when that fails.
bool prepareFolder(const QString& path);

// The first name, starting with path, under which no file exists: the
// counter n is put as "(n)" before the extension of the last path element
// (or at its end when it has none), and each try builds on the previous
// name, so with a.txt and a(1).txt present the result is a(1)(2).txt.
QString freeName(const QString& path);

} // namespace DownloadTarget
