#include "UtilInfoRequest.h"

#include "ClientConfig.h"
#include "MachineInfo.h"
#include "details/CachedMachineValues.h"

QString UtilInfoRequest::currentUserId;

UtilInfoRequest::UtilInfoRequest()
{
    // The local version file is read afresh for every set.
    ClientConfigInfo local;
    loadClientConfig(local);

    m_params.put(QStringLiteral("c"), local.channel);
    m_params.put(QStringLiteral("v"), local.version);
    m_params.put(QStringLiteral("u"), currentUserId);
    m_params.put(QStringLiteral("sys"), MachineInfo::current().systemVersion());
    m_params.put(QStringLiteral("dev"), CachedMachineValues::machineFamily());
    m_params.put(QStringLiteral("t"), local.test);
    m_params.put(QStringLiteral("clt"), 4);
    m_params.put(QStringLiteral("uuid"), CachedMachineValues::interfaceName());
}

UtilInfoRequest::~UtilInfoRequest() = default;

void UtilInfoRequest::setUserId(const QString& userId)
{
    currentUserId = userId;
}
