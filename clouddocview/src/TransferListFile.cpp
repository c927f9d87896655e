/*
 * Stores the transfer list of one user in a settings file at UserData/<userId>/cloudFileList under
 * the program folder. The number of records is kept under main/count, and each record is a group
 * named fileInfo followed by its index. Writing puts the count first, then every record, then
 * syncs the file. Reading bounds the count, skips indexes that have no group, and falls back to
 * empty or zero fields for missing keys.
 */
#include "details/TransferListFile.h"

#include "FolderNames.h"
#include "ProgramFolder.h"
#include "QSettingsWrapper.h"

#include <QSet>
#include <QStringList>

namespace {

// Read back with a default of 0, so a file without it yields an empty list.
const QString kCount = QStringLiteral("main/count");

// Index 0 gives "fileInfo0", index 12 gives "fileInfo12".
QString groupName(int index)
{
    return QStringLiteral("fileInfo%1").arg(index);
}

// Far more records than a list ever holds; a damaged count beyond it would
// otherwise make the program try to allocate billions of records.
const int kMaxRecords = 100000;

} // namespace

// Returns null when ProgramFolder::isSingleFolderName rejects the id; callers then neither read
// nor write a list.
std::unique_ptr<QSettingsWrapper> openTransferList(const QString& userId)
{
    if (!ProgramFolder::isSingleFolderName(userId))
        return nullptr;
    return std::make_unique<QSettingsWrapper>(
        ProgramFolder::path() + QStringLiteral("/UserData/") + userId + QStringLiteral("/cloudFileList"));
}

// Each readSetting overload keeps the fallback only when the key is absent; a key that is present
// but holds no number reads as 0 for the numeric and enum fields.
void readSetting(const QSettings& settings, const QString& key, QString& field, const QString& fallback)
{
    field = settings.contains(key) ? settings.value(key).toString() : fallback;
}

void readSetting(const QSettings& settings, const QString& key, FileOperator& field, FileOperator fallback)
{
    field = settings.contains(key) ? FileOperator(settings.value(key).toInt()) : fallback;
}

void readSetting(const QSettings& settings, const QString& key, FileTransStatus& field, FileTransStatus fallback)
{
    field = settings.contains(key) ? FileTransStatus(settings.value(key).toInt()) : fallback;
}

void readSetting(const QSettings& settings, const QString& key, qint64& field, qint64 fallback)
{
    field = settings.contains(key) ? settings.value(key).toLongLong() : fallback;
}

void writeSetting(QSettingsWrapper& settings, const QString& key, const QString& field)
{
    settings.write(key, field);
}

void writeSetting(QSettingsWrapper& settings, const QString& key, FileOperator field)
{
    settings.write(key, int(field));
}

void writeSetting(QSettingsWrapper& settings, const QString& key, FileTransStatus field)
{
    settings.write(key, int(field));
}

void writeSetting(QSettingsWrapper& settings, const QString& key, qint64 field)
{
    settings.write(key, field);
}

// Keys are built as "group/key" because beginGroup cannot be called on a const QSettings; they
// match the keys that writeFileInfo writes inside its group.
void readFileInfo(const QSettings& settings, const QString& group, FileInfo& info)
{
    const QString prefix = group + QLatin1Char('/');
    readSetting(settings, prefix + QStringLiteral("uid"), info.uid, QString());
    readSetting(settings, prefix + QStringLiteral("id"), info.id, QString());
    readSetting(settings, prefix + QStringLiteral("fileName"), info.fileName, QString());
    readSetting(settings, prefix + QStringLiteral("fileId"), info.fileId, QString());
    readSetting(settings, prefix + QStringLiteral("savePath"), info.savePath, QString());
    readSetting(settings, prefix + QStringLiteral("url"), info.url, QString());
    readSetting(settings, prefix + QStringLiteral("fileOperator"), info.fileOperator, FileOperator(0));
    readSetting(settings, prefix + QStringLiteral("prjId"), info.prjId, QString());
    readSetting(settings, prefix + QStringLiteral("prjName"), info.prjName, QString());
    // The 0 fallbacks select the qint64 overload, since the field is qint64.
    readSetting(settings, prefix + QStringLiteral("fileSize"), info.fileSize, 0);
    readSetting(settings, prefix + QStringLiteral("fileTransTotalSize"), info.fileTransTotalSize, 0);
    readSetting(settings, prefix + QStringLiteral("status"), info.status, QString());
    readSetting(settings, prefix + QStringLiteral("transStatus"), info.transStatus, FileTransStatus(0));
    readSetting(settings, prefix + QStringLiteral("uploadId"), info.uploadId, QString());
    readSetting(settings, prefix + QStringLiteral("failReason"), info.failReason, QString());
}

// Writes the same fifteen keys that readFileInfo reads, inside the given group.
void writeFileInfo(QSettingsWrapper& settings, const QString& group, const FileInfo& info)
{
    settings.beginGroup(group);
    writeSetting(settings, QStringLiteral("uid"), info.uid);
    writeSetting(settings, QStringLiteral("id"), info.id);
    writeSetting(settings, QStringLiteral("fileName"), info.fileName);
    writeSetting(settings, QStringLiteral("fileId"), info.fileId);
    writeSetting(settings, QStringLiteral("savePath"), info.savePath);
    writeSetting(settings, QStringLiteral("url"), info.url);
    writeSetting(settings, QStringLiteral("fileOperator"), info.fileOperator);
    writeSetting(settings, QStringLiteral("prjId"), info.prjId);
    writeSetting(settings, QStringLiteral("prjName"), info.prjName);
    writeSetting(settings, QStringLiteral("fileSize"), info.fileSize);
    writeSetting(settings, QStringLiteral("fileTransTotalSize"), info.fileTransTotalSize);
    writeSetting(settings, QStringLiteral("status"), info.status);
    writeSetting(settings, QStringLiteral("transStatus"), info.transStatus);
    writeSetting(settings, QStringLiteral("uploadId"), info.uploadId);
    writeSetting(settings, QStringLiteral("failReason"), info.failReason);
    settings.endGroup();
}

void readTransferList(const QSettings& settings, QVector<FileInfo>& list)
{
    // A missing count reads as 0; a stored -5 becomes 0 and 200000 becomes 100000.
    const int count = qBound(0, settings.value(kCount, 0).toInt(), kMaxRecords);
    const QStringList groups = settings.childGroups();
    // A set makes each group lookup cheap; indexes without a stored group are skipped, so the list
    // can be shorter than the count.
    const QSet<QString> stored(groups.cbegin(), groups.cend());
    // Cleared even when nothing is stored, so the caller never keeps old records.
    list.clear();
    for (int i = 0; i < count; ++i) {
        const QString group = groupName(i);
        if (!stored.contains(group))
            continue;
        FileInfo info;
        readFileInfo(settings, group, info);
        list.append(info);
    }
}

void writeTransferList(QSettingsWrapper& settings, const QVector<FileInfo>& list)
{
    // Groups left from an earlier, longer list stay in the file, but reading stops at this count,
    // so they are never read back.
    settings.write(kCount, list.size());
    for (int i = 0; i < list.size(); ++i)
        writeFileInfo(settings, groupName(i), list.at(i));
    // Flushes the file so that the list is on disk before returning.
    settings.sync();
}
