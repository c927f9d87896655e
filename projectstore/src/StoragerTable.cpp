#include "details/StoragerTable.h"

#include "details/PrjStoragerImpl.h"
#include "details/ProjectStoreLog.h"

StoragerTable& StoragerTable::instance()
{
    static StoragerTable table;
    return table;
}

StoragerTable::StoragerTable()
{
    const SharedSession& session = sharedSession();
    auto projects = std::make_shared<PrjStoragerImpl>(session);
    m_entries[ST_PROJECT] = projects;
    m_entries[ST_PROJECT_LOCAL] = projects->localStorage();
    const auto planAndTasks = makePlanAndTaskStoragers(session);
    m_entries[ST_PLAN] = planAndTasks[0];
    m_entries[ST_PLAN_TASK] = planAndTasks[1];
    m_entries[ST_PROJECT_TASK] = planAndTasks[2];
    for (auto& entry : m_entries) {
        if (!entry)
            entry = std::make_shared<NoStorager>();
    }
}

IVestigialStorager& StoragerTable::entry(StoragerType type)
{
    if (type < 0 || type >= kKinds) {
        static NoStorager unknown;
        qCDebug(lcProjectStore, "getStorager: no storager of kind %d", int(type));
        return unknown;
    }
    return *m_entries[type];
}

bool StoragerTable::initializeAll(const QString& userId, ProgramState state)
{
    for (int kind = 0; kind < kKinds; ++kind) {
        if (!m_entries[kind]->initialize(userId, state)) {
            qCDebug(lcProjectStore, "initialize storager %d failed !", kind);
            return false;
        }
    }
    return true;
}

void StoragerTable::unInitializeAll()
{
    for (auto& entry : m_entries)
        entry->unInitialize();
}

bool StoragerTable::replace(StoragerType type, std::shared_ptr<IVestigialStorager> storager)
{
    if (!storager || (type != ST_PLAN && type != ST_PLAN_TASK && type != ST_PROJECT_TASK))
        return false;
    m_entries[type] = std::move(storager);
    return true;
}
