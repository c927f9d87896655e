#pragma once

#include <QString>

// Whether the program starts when the user logs on to the desktop: an
// autostart entry "Vequa.desktop" in the user's configuration folder
// ($XDG_CONFIG_HOME/autostart) that runs the program file.
namespace AutorunSetting {

// Writes or removes the entry for the running program.
void set(bool on);
// Writes the entry for program (replacing the file at once, never half
// written), or removes it; removing a missing entry is no error. A program
// path with control characters writes nothing. False when nothing was written.
bool writeRunEntry(bool on, const QString& program);

// "<configuration folder>/autostart/Vequa.desktop".
QString entryPath();
// The Exec value that runs program with no arguments, quoted and escaped for
// a desktop entry.
QString execValue(const QString& program);

} // namespace AutorunSetting
