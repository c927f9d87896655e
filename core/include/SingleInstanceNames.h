#pragma once

#include <QString>

// The names under which the programs guard against a second instance of
// themselves (OnlyOneApplication), and under which they reach each other:
// the updater asks the main program to close before it installs, and the main
// program closes the updater's window when it quits.
namespace SingleInstanceNames {

inline QString mainProgram()
{
    return QStringLiteral("kexon_ostrel");
}

inline QString updater()
{
    return QStringLiteral("DVNUpdate");
}

} // namespace SingleInstanceNames
