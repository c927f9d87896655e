#include "details/PrjRemoteStorage.h"

#include "ClientConfig.h"

PrjRemoteStorage::PrjRemoteStorage()
{
    ServerConfig config;
    config.loadWithRetry();
    m_apiBase = config.server().api;
}

bool PrjRemoteStorage::createProject(IProjectInfo*) { return false; }
bool PrjRemoteStorage::updateProject(IProjectInfo*) { return false; }
bool PrjRemoteStorage::fillMilestones(IProjectInfo*) { return false; }
IProjectInfo* PrjRemoteStorage::fetchProject(const QString&) { return nullptr; }
bool PrjRemoteStorage::recommendedProjects(QList<IProjectInfo*>&) { return false; }
bool PrjRemoteStorage::applyJoinProject(const QString&, const QString&) { return false; }
bool PrjRemoteStorage::exitProject(const QString&, const QString&) { return false; }
bool PrjRemoteStorage::removeMembers(const QString&, const QList<ProjectMember>&) { return false; }
bool PrjRemoteStorage::addMembers(const QString&, const QList<ProjectMember>&) { return false; }
bool PrjRemoteStorage::getMembers(const QString&, QList<ProjectMember>&) { return false; }
bool PrjRemoteStorage::modifyMembers(const QString&, const QList<ProjectMember>&) { return false; }
bool PrjRemoteStorage::saveMilestones(const QString&, const QList<ProjectMilestone>&) { return false; }
bool PrjRemoteStorage::searchProjects(const QString&, QList<IProjectInfo*>&) { return false; }
