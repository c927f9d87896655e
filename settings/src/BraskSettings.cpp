/*
 * Reads and writes the program-wide INI file through one QSettingsWrapper made at construction,
 * and hands saved logins to a SavedLogins object built on that same store. Each grouped access is
 * wrapped in beginGroup/endGroup, so the store is back at the top level after every call. Writes
 * go through write() so that the file is prepared before the first one. save() checks a write by
 * flushing a second store opened on the same path.
 */
#include "BraskSettings.h"

#include "ProgramFolder.h"
#include "QSettingsWrapper.h"
#include "details/SavedLogins.h"

namespace {

const QString kMain = QStringLiteral("main");

QString settingsFile()
{
    return QStringLiteral("%1/config/settings.ini").arg(ProgramFolder::path());
}

} // namespace

// m_logins is built from *m_settings, which works because m_settings is declared first and so is
// already constructed when m_logins is.
BraskSettings::BraskSettings()
    : m_settings(new QSettingsWrapper(settingsFile()))
    , m_logins(new SavedLogins(*m_settings))
{
}

// m_logins was built on the store, so it is deleted first, while the store still exists.
BraskSettings::~BraskSettings()
{
    delete m_logins;
    delete m_settings;
}

QVariant BraskSettings::groupValue(const QString& key, const QString& group,
                                   const QVariant& defaultValue) const
{
    // With an empty group the key is used as given, so a path key such as "main/pos" still reaches
    // a nested entry.
    if (group.isEmpty())
        return m_settings->value(key, defaultValue);
    m_settings->beginGroup(group);
    const QVariant value = m_settings->value(key, defaultValue);
    m_settings->endGroup();
    return value;
}

QVariant BraskSettings::optionValue(const QString& key, const QVariant& defaultValue) const
{
    return groupValue(key, kMain, defaultValue);
}

void BraskSettings::setOptionValue(const QString& key, const QVariant& value)
{
    m_settings->beginGroup(kMain);
    m_settings->write(key, value);
    m_settings->endGroup();
}

bool BraskSettings::save()
{
    // A settings object keeps the first error it met; a fresh one on the
    // same file (whose unwritten values the process keeps for every object
    // on it) reports this write alone.
    QSettingsWrapper writer(settingsFile());
    writer.sync();
    // Only this fresh writer's status counts; the error state of m_settings is neither read nor
    // changed.
    return writer.status() == QSettings::NoError;
}

void BraskSettings::remove(const QString& key)
{
    m_settings->erase(key);
}

void BraskSettings::saveLastPosition(const QRect& rect)
{
    // Stored as "pos" inside "main", next to the options; lastPosition reads the same path.
    m_settings->setRectValue(QStringLiteral("main/pos"), rect);
}

QRect BraskSettings::lastPosition() const
{
    return m_settings->rectValue(QStringLiteral("main/pos"));
}

QString BraskSettings::qssFile()
{
    m_settings->beginGroup(QStringLiteral("UIStyle"));
    QString file = m_settings->value(QStringLiteral("QssFile")).toString();
    // An unset or empty entry is filled with the default and written back, so the file and later
    // reads agree; this write is why qssFile is not const.
    if (file.isEmpty()) {
        file = QStringLiteral("default.qss");
        m_settings->write(QStringLiteral("QssFile"), file);
    }
    m_settings->endGroup();
    return file;
}

int BraskSettings::recentPlanNum() const
{
    // Defaults to 3 when "Option/RecentNum" is absent; an entry that is not a number converts to 0
    // through toInt.
    return groupValue(QStringLiteral("RecentNum"), QStringLiteral("Option"), 3).toInt();
}

void BraskSettings::setRecentPlanNum(int n)
{
    // Zero and negative counts return before anything is written, so the stored count stays as it
    // was.
    if (n <= 0)
        return;
    m_settings->beginGroup(QStringLiteral("Option"));
    m_settings->write(QStringLiteral("RecentNum"), n);
    m_settings->endGroup();
}

bool BraskSettings::saveAvatarUuid(const QString& uuid)
{
    if (uuid.isEmpty())
        return false;
    m_settings->beginGroup(QStringLiteral("AvatarUuid"));
    m_settings->write(QStringLiteral("uuid"), uuid);
    m_settings->endGroup();
    return true;
}

QString BraskSettings::getAvatarUuid() const
{
    return groupValue(QStringLiteral("uuid"), QStringLiteral("AvatarUuid")).toString();
}

bool BraskSettings::saveLoginInfo(const UserLoginConfigInfo& info)
{
    return m_logins->save(info);
}

bool BraskSettings::loadLoginInfo(const QString& user, UserLoginConfigInfo& info)
{
    return m_logins->load(user, info);
}

bool BraskSettings::loadLoginInfo(QList<UserLoginConfigInfo>& list)
{
    return m_logins->load(list);
}
