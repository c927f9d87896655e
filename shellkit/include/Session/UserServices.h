#pragma once

#include <QString>

#include <memory>

// The services that work for one signed-in user, each started and stopped on
// its own: the project data layer with the user's local database, the address
// book and the data push service. Stopping one that is not running does no harm.
class UserServices
{
public:
    virtual ~UserServices() = default;

    virtual bool startProjects(const QString& userId) = 0;
    virtual void stopProjects() = 0;
    virtual bool startContacts(const QString& userId) = 0;
    virtual void stopContacts() = 0;
    virtual bool startPush(const QString& userId) = 0;
    virtual void stopPush() = 0;
};

// The real ones (online).
std::unique_ptr<UserServices> createUserServices();
