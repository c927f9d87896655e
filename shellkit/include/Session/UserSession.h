#pragma once

#include <QString>

#include <memory>

class UserServices;

// The signed-in user of the process, and the services that work for that
// user. After a sign-in the main window starts them (initialize); a sign-out
// and the quit stop them (unInitialize). The user id outlives a stop: after a
// sign-out it still names the user who signed out.
class UserSession
{
public:
    static UserSession& instance();

    // Starts the project data layer, the address book and the data push
    // service, in this order. When one fails, the ones started before it are
    // stopped again, the user id stays as it was and the result is false.
    bool initialize(const QString& userId);
    // Stops the three services (project data layer, address book, push
    // service), whether they run or not.
    void unInitialize();
    QString userId() const { return m_userId; }

    // Replaces the services started for a user (the real ones by default).
    void setServices(std::unique_ptr<UserServices> services);

    UserSession(const UserSession&) = delete;
    UserSession& operator=(const UserSession&) = delete;

private:
    UserSession();
    ~UserSession();

    QString m_userId;
    std::unique_ptr<UserServices> m_services;
};
