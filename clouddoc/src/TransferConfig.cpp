#include "details/TransferConfig.h"

#include "ProgramFolder.h"
#include "QSettingsWrapper.h"

namespace {

const QString kUploadId = QStringLiteral("uploadId");

QString configFile()
{
    return QStringLiteral("%1/transferConfig").arg(ProgramFolder::path());
}

QString entryOf(const QString& group)
{
    return group + QLatin1Char('/') + kUploadId;
}

} // namespace

TransferConfig& TransferConfig::instance()
{
    static TransferConfig config;
    return config;
}

QString TransferConfig::uploadId(const QString& group)
{
    if (group.isEmpty())
        return QString();
    std::lock_guard<std::mutex> guard(m_lock);
    QSettingsWrapper settings(configFile());
    return settings.value(entryOf(group)).toString();
}

void TransferConfig::setUploadId(const QString& group, const QString& uploadId)
{
    if (group.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    QSettingsWrapper settings(configFile());
    settings.write(entryOf(group), uploadId);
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
