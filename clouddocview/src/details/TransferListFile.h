#pragma once

#include "CloudDocViewGlobal.h"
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
CLOUDDOCVIEW_TEST_EXPORT std::unique_ptr<QSettingsWrapper> openTransferList(const QString& userId);

// Replaces list with the stored records; a missing file gives an empty list and
// missing keys their defaults.
CLOUDDOCVIEW_TEST_EXPORT void readTransferList(const QSettings& settings, QVector<FileInfo>& list);
CLOUDDOCVIEW_TEST_EXPORT void writeTransferList(QSettingsWrapper& settings, const QVector<FileInfo>& list);

CLOUDDOCVIEW_TEST_EXPORT void readFileInfo(const QSettings& settings, const QString& group, FileInfo& info);
CLOUDDOCVIEW_TEST_EXPORT void writeFileInfo(QSettingsWrapper& settings, const QString& group, const FileInfo& info);

// One reader and one writer per stored type: the reader takes the default when
// the key is missing.
CLOUDDOCVIEW_TEST_EXPORT void readSetting(const QSettings& settings, const QString& key, QString& field, const QString& fallback);
CLOUDDOCVIEW_TEST_EXPORT void readSetting(const QSettings& settings, const QString& key, FileOperator& field, FileOperator fallback);
CLOUDDOCVIEW_TEST_EXPORT void readSetting(const QSettings& settings, const QString& key, FileTransStatus& field, FileTransStatus fallback);
CLOUDDOCVIEW_TEST_EXPORT void readSetting(const QSettings& settings, const QString& key, qint64& field, qint64 fallback);
CLOUDDOCVIEW_TEST_EXPORT void writeSetting(QSettingsWrapper& settings, const QString& key, const QString& field);
CLOUDDOCVIEW_TEST_EXPORT void writeSetting(QSettingsWrapper& settings, const QString& key, FileOperator field);
CLOUDDOCVIEW_TEST_EXPORT void writeSetting(QSettingsWrapper& settings, const QString& key, FileTransStatus field);
CLOUDDOCVIEW_TEST_EXPORT void writeSetting(QSettingsWrapper& settings, const QString& key, qint64 field);
