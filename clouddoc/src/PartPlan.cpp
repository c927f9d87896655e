#include "details/PartPlan.h"

#include <QFileInfo>

PartPlan::PartPlan(qint64 fileSize)
    : m_size(qMax<qint64>(0, fileSize))
    , m_count(int(m_size / kUnit + (m_size % kUnit ? 1 : 0)))
    , m_partSize(m_count > 0 ? m_size / m_count : 0)
{
}

qint64 PartPlan::begin(int index) const
{
    return m_partSize * index;
}

qint64 PartPlan::end(int index) const
{
    return index == m_count - 1 ? m_size : m_partSize * (index + 1);
}

int partCount(const QString& localPath)
{
    return PartPlan(QFileInfo(localPath).size()).count();
}
