/*
 * The process-wide session starts the user's projects, contacts and push service in that order
 * through a replaceable UserServices object, and it records the user id only when all three have
 * started.
 */
#include "Session/UserSession.h"

#include "Session/UserServices.h"
#include "details/ScopeGuard.h"

UserSession& UserSession::instance()
{
    static UserSession session;
    return session;
}

UserSession::UserSession()
    : m_services(createUserServices())
{
}

UserSession::~UserSession() = default;

void UserSession::setServices(std::unique_ptr<UserServices> services)
{
    m_services = std::move(services);
}

bool UserSession::initialize(const QString& userId)
{
    if (!m_services->startProjects(userId))
        return false;
    // If a later start fails, the guard stops the projects on return; success dismisses it.
    ScopeGuard stopProjects([this] { m_services->stopProjects(); });

    if (!m_services->startContacts(userId))
        return false;
    // A failed push service leaves nothing running: the address book goes too.
    ScopeGuard stopContacts([this] { m_services->stopContacts(); });

    if (!m_services->startPush(userId))
        return false;

    stopContacts.dismiss();
    stopProjects.dismiss();
    m_userId = userId;
    return true;
}

// All three services are stopped without checking which of them started, and the stored user id is
// left unchanged.
void UserSession::unInitialize()
{
    m_services->stopProjects();
    m_services->stopContacts();
    m_services->stopPush();
}
