#include "QSettingsWrapper.h"

#include "details/SettingsLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QSettingsWrapper::QSettingsWrapper(const QString& fileName)
    : QSettings(fileName, QSettings::IniFormat)
{
}

QRect QSettingsWrapper::rectValue(const QString& key) const
{
    return value(key).toRect();
}

void QSettingsWrapper::setRectValue(const QString& key, const QRect& rect)
{
    write(key, rect);
}

void QSettingsWrapper::write(const QString& key, const QVariant& value)
{
    prepareOwnerOnlyFile();
    setValue(key, value);
}

void QSettingsWrapper::erase(const QString& key)
{
    prepareOwnerOnlyFile();
    remove(key);
}

// The toolkit writes a new file with the process's default mode and keeps the
// mode of an existing one. Creating the file empty with owner-only access
// before the first write therefore keeps every later version of it private.
void QSettingsWrapper::prepareOwnerOnlyFile()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const QString name = fileName();
    QFile file(name);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(name).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            qCDebug(lcSettings) << "cannot create settings file" << name;
            return;
        }
        file.close();
    }
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qCDebug(lcSettings) << "cannot restrict access to settings file" << name;
}
