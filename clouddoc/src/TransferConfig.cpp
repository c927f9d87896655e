#include "details/TransferConfig.h"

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

QString TransferConfig::uploadId(const QString& group)
{
    return entry(group, kUploadId);
}

QString TransferConfig::objectKey(const QString& group)
{
    return entry(group, kObjectKey);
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

QString TransferConfig::entry(const QString& group, const QString& name)
{
    if (group.isEmpty())
        return QString();
    std::lock_guard<std::mutex> guard(m_lock);
    QSettingsWrapper settings(configFile());
    return settings.value(entryOf(group, name)).toString();
}
