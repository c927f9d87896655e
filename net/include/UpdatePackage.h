#pragma once

#include <QByteArray>
#include <QString>

// The installer package that the server configuration announces ("dl_url"
// with its digest "dl_sha256"), as it is kept in the configuration folder.
// The main program and the updater name and check it the same way.
namespace UpdatePackage {

// The package's file name: the last element of the address's path (without
// query or fragment), but only when it is a safe base name: ASCII letters,
// digits, '.', '_' and '-', not "." or "..", and none of the configuration
// folder's own files ("kexon", "old_kexon", "config", "settings.ini").
// Empty otherwise.
QString fileName(const QString& url);

// configDirPath() followed by fileName(url); empty when the name is refused.
QString localPath(const QString& url);

// The 32 bytes that a "dl_sha256" text of 64 hexadecimal digits (either case)
// stands for; empty when the text is anything else.
QByteArray expectedDigest(const QString& sha256Hex);

} // namespace UpdatePackage
