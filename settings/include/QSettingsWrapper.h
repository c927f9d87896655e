#pragma once

#include "DVNSettingsGlobal.h"

#include <QRect>
#include <QSettings>
#include <QString>
#include <QVariant>

// The INI settings store of one file, with the typed accessors the settings
// files of the system need. Writes go through write()/erase(), which make sure
// the file exists and is readable by its owner only before the toolkit first
// writes it (settings files hold saved logins and account keys).
class DVNSETTINGS_EXPORT QSettingsWrapper : public QSettings
{
public:
    explicit QSettingsWrapper(const QString& fileName);

    QRect rectValue(const QString& key) const;
    void setRectValue(const QString& key, const QRect& rect);

    void write(const QString& key, const QVariant& value);
    void erase(const QString& key);

private:
    void prepareOwnerOnlyFile();

    bool m_prepared = false;
};
