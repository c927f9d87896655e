/*
 * Reads and rewrites the saved logins, kept as groups in the program settings. load walks the
 * settings' child groups, keeps those named "user…-_-<name>", records each such group in m_groups
 * and decrypts one record per user name. save calls load first, erases every group it recorded,
 * puts the new record in front and writes all records back under fresh positions, so after a save
 * the positions run 0, 1, 2 and so on.
 */
#include "details/SavedLogins.h"

#include "details/PasswordCipher.h"
#include "details/PasswordKey.h"
#include "QSettingsWrapper.h"

#include <QSet>

namespace {

const QString kSeparator = QStringLiteral("-_-");

// For position 2 and user "alice" this gives "user2-_-alice"; load splits that back into "user2"
// and "alice".
QString groupName(int position, const QString& user)
{
    return QStringLiteral("user%1-_-").arg(position) + user;
}

} // namespace

SavedLogins::SavedLogins(QSettingsWrapper& settings)
    : m_settings(settings)
{
}

bool SavedLogins::load(QList<UserLoginConfigInfo>& list)
{
    PasswordCipher cipher(PasswordKey::fromSettings(m_settings));
    m_groups.clear();
    QSet<QString> taken;
    // The store gives group names sorted, so user10-_- comes before user2-_-.
    const QStringList groups = m_settings.childGroups();
    for (const QString& group : groups) {
        if (!group.startsWith(QLatin1String("user")))
            continue;
        // A user name that itself contains "-_-" splits into more than two parts, so its group is
        // skipped: load never reads it and save never erases it.
        const QStringList parts = group.split(kSeparator);
        if (parts.size() != 2)
            continue;
        // Recorded before the duplicate check, so save also erases the groups of a repeated user
        // name that load did not read.
        m_groups.append(group);
        const QString& user = parts.at(1);
        if (taken.contains(user))
            continue;
        taken.insert(user);
        list.append(readRecord(group, user, cipher));
    }
    return true;
}

// Runs a full load, which also refreshes m_groups. When no record matches, only info.user is set,
// the other fields keep their values and the result is false.
bool SavedLogins::load(const QString& user, UserLoginConfigInfo& info)
{
    QList<UserLoginConfigInfo> all;
    load(all);
    info.user = user;
    for (const UserLoginConfigInfo& record : qAsConst(all)) {
        if (record.user == user) {
            info = record;
            return true;
        }
    }
    return false;
}

bool SavedLogins::save(const UserLoginConfigInfo& info)
{
    if (info.user.isEmpty())
        return false;

    QList<UserLoginConfigInfo> all;
    load(all);
    m_records = all;
    for (const QString& group : qAsConst(m_groups))
        m_settings.erase(group);

    // Drops the older record of the same user, so that user appears once, at position 0.
    for (int i = m_records.size() - 1; i >= 0; --i) {
        if (m_records.at(i).user == info.user)
            m_records.removeAt(i);
    }
    m_records.prepend(info);

    const quint64 key = PasswordKey::fromSettings(m_settings);
    QSet<QString> written;
    for (int position = 0; position < m_records.size(); ++position) {
        const UserLoginConfigInfo& record = m_records.at(position);
        if (written.contains(record.user))
            continue;
        written.insert(record.user);
        writeRecord(groupName(position, record.user), record, key);
    }
    return true;
}

UserLoginConfigInfo SavedLogins::readRecord(const QString& group, const QString& user,
                                            PasswordCipher& cipher)
{
    UserLoginConfigInfo record;
    record.user = user;
    m_settings.beginGroup(group);
    record.phone = m_settings.value(QStringLiteral("phone")).toString();
    record.password = cipher.decryptText(m_settings.value(QStringLiteral("password")).toString());
    record.rememberPassword = m_settings.value(QStringLiteral("rememberPassword")).toBool();
    record.autoLoginOn = m_settings.value(QStringLiteral("autoLoginOn")).toBool();
    record.isCancellation = m_settings.value(QStringLiteral("isCancellation")).toBool();
    m_settings.endGroup();
    return record;
}

void SavedLogins::writeRecord(const QString& group, const UserLoginConfigInfo& record, quint64 key)
{
    PasswordCipher cipher(key);
    m_settings.beginGroup(group);
    m_settings.write(QStringLiteral("phone"), record.phone);
    m_settings.write(QStringLiteral("password"), cipher.encryptText(record.password));
    m_settings.write(QStringLiteral("rememberPassword"), record.rememberPassword);
    m_settings.write(QStringLiteral("autoLoginOn"), record.autoLoginOn);
    m_settings.write(QStringLiteral("isCancellation"), record.isCancellation);
    m_settings.endGroup();
}
