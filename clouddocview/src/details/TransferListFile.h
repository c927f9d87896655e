#pragma once

#include "details/FileInfo.h"

#include <QString>
#include <QVector>

#include <memory>

class QSettings;
class QSettingsWrapper;

// The per-user transfer list "<program folder>/UserData/<user>/cloudFileList"
// (INI): "main/count", then one group "fileInfo<i>" per record in list order.
// Groups beyond the count, left by a longer list, are ignored, and so are
// counted records without a group: a damaged count adds no empty rows.

// The user's list file, or null when userId is not a single folder name (it
// becomes a folder of the path).
std::unique_ptr<QSettingsWrapper> openTransferList(const QString& userId);

// Replaces list with the stored records; a missing file gives an empty list and
// missing keys their defaults.
void readTransferList(const QSettings& settings, QVector<FileInfo>& list);
void writeTransferList(QSettingsWrapper& settings, const QVector<FileInfo>& list);

void readFileInfo(const QSettings& settings, const QString& group, FileInfo& info);
void writeFileInfo(QSettingsWrapper& settings, const QString& group, const FileInfo& info);

// One reader and one writer per stored type: the reader takes the default when
// the key is missing.
void readSetting(const QSettings& settings, const QString& key, QString& field, const QString& fallback);
void readSetting(const QSettings& settings, const QString& key, FileOperator& field, FileOperator fallback);
void readSetting(const QSettings& settings, const QString& key, FileTransStatus& field, FileTransStatus fallback);
void readSetting(const QSettings& settings, const QString& key, qint64& field, qint64 fallback);
void writeSetting(QSettingsWrapper& settings, const QString& key, const QString& field);
void writeSetting(QSettingsWrapper& settings, const QString& key, FileOperator field);
void writeSetting(QSettingsWrapper& settings, const QString& key, FileTransStatus field);
void writeSetting(QSettingsWrapper& settings, const QString& key, qint64 field);
