/*
 * Maintains the desktop autostart entry. set passes the running program's path to writeRunEntry,
 * which either removes the entry or builds its Exec line through execValue and writes it through a
 * save file that replaces the old entry only on commit.
 */
#include "Settings/AutorunSetting.h"

#include "AppLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace AutorunSetting {
namespace {

bool hasControlCharacters(const QString& text)
{
    for (const QChar c : text) {
        // Characters below space, and DEL, include newlines, which could not be carried inside the
        // one-line Exec value.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/Vequa.desktop");
}

QString execValue(const QString& program)
{
    // One quoted argument: inside the quotes '"', '`', '$' and '\' take a
    // backslash, and '%' is doubled so it is no field code. The value itself is
    // a string of the entry file, whose own escape rule then doubles every
    // backslash.
    QString quoted;
    quoted.reserve(program.size() + 8);
    quoted += QLatin1Char('"');
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Example: /opt/a b$c%d becomes "/opt/a b\$c%%d", and after the doubling "/opt/a b\\$c%%d".
    return quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

bool writeRunEntry(bool on, const QString& program)
{
    const QString path = entryPath();
    if (!on) {
        // Only a failed removal of an existing entry counts as failure.
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCDebug(lcApp) << "cannot remove the autostart entry" << path;
            return false;
        }
        return true;
    }
    if (hasControlCharacters(program)) {
        qCDebug(lcApp) << "no autostart entry for a program path with control characters";
        return false;
    }
    // The autostart folder may not exist yet for a fresh account.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCDebug(lcApp) << "cannot make the autostart folder for" << path;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcApp) << "cannot write the autostart entry" << path << file.errorString();
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Kexon\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n")
                              .arg(execValue(program));
    file.write(entry.toUtf8());
    // Until commit succeeds the old entry stays as it was, and a failed write leaves no partial
    // file.
    if (!file.commit()) {
        qCDebug(lcApp) << "cannot write the autostart entry" << path << file.errorString();
        return false;
    }
    return true;
}

void set(bool on)
{
    // The result is dropped: failures are only logged.
    writeRunEntry(on, QCoreApplication::applicationFilePath());
}

} // namespace AutorunSetting
