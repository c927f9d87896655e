#pragma once

#include "UserLoginConfigInfo.h"

#include <QList>
#include <QStringList>

class PasswordCipher;
class QSettingsWrapper;

// The saved logins in the program settings file: one group per account, named
// "user<position>-_-<user name>", the newest account at position 0. Keeps the
// records of its last save and the login groups found by its last load (the
// groups the next save replaces).
class SavedLogins
{
public:
    explicit SavedLogins(QSettingsWrapper& settings);

    bool save(const UserLoginConfigInfo& info);
    bool load(const QString& user, UserLoginConfigInfo& info);
    bool load(QList<UserLoginConfigInfo>& list);

private:
    UserLoginConfigInfo readRecord(const QString& group, const QString& user, PasswordCipher& cipher);
    void writeRecord(const QString& group, const UserLoginConfigInfo& record, quint64 key);

    QSettingsWrapper& m_settings;
    QList<UserLoginConfigInfo> m_records;
    QStringList m_groups;
};
