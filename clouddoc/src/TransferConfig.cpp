#include "details/TransferConfig.h"

#include "details/CloudLog.h"
#include "details/ObjectKeys.h"

#include "ProgramFolder.h"
#include "QSettingsWrapper.h"

namespace {

const QString kUploadId = QStringLiteral("uploadId");
const QString kObjectKey = QStringLiteral("objectKey");

QString configFile()
{
    return QStringLiteral("%1/transferConfig").arg(ProgramFolder::path());
}

QString entryOf(const QString& group, const QString& name)
{
    return group + QLatin1Char('/') + name;
}

} // namespace

TransferConfig& TransferConfig::instance()
{
    static TransferConfig config;
    return config;
}

QByteArray KeptUpload::keyToAbort() const
{
    if (isFileObjectKey(objectKey))
        return objectKey.toUtf8();
    if (!objectKey.isEmpty())
        qCDebug(lcCloudDoc).noquote() << "the kept object key is not one of ours, no abort names it:"
                                      << loggedServerText(objectKey.toUtf8());
    return QByteArray();
}

KeptUpload TransferConfig::kept(const QString& group)
{
    if (group.isEmpty())
        return KeptUpload();
    std::lock_guard<std::mutex> guard(m_lock);
    QSettingsWrapper settings(configFile());
    return KeptUpload{settings.value(entryOf(group, kUploadId)).toString(),
                      settings.value(entryOf(group, kObjectKey)).toString()};
}

void TransferConfig::setUploadId(const QString& group, const QString& uploadId, const QString& objectKey)
{
    if (group.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    QSettingsWrapper settings(configFile());
    settings.write(entryOf(group, kUploadId), uploadId);
    settings.write(entryOf(group, kObjectKey), objectKey);
    settings.sync();
}

void TransferConfig::remove(const QString& group)
{
    if (group.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    QSettingsWrapper settings(configFile());
    settings.erase(group);
    settings.sync();
}
