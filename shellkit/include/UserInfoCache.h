#pragma once

#include <QString>

// The signed-in user's display strings, looked up once in the address book.
// Cleared at every sign-out, so the next user's name is looked up afresh.
class UserInfoCache
{
public:
    static UserInfoCache& instance();

    // The cached display name; when none is cached yet, the address book's
    // name of the signed-in user (kept once found), else the empty string.
    QString userName();
    void clear();

    UserInfoCache(const UserInfoCache&) = delete;
    UserInfoCache& operator=(const UserInfoCache&) = delete;

private:
    UserInfoCache() = default;

    QString m_userName;
    QString m_second; // the record's second string; nothing fills it yet
};
