#pragma once

#include <QString>

// The engine reports each statement it runs to the time limit, but a loop
// whose body is an empty block ("while (true) {}") runs no statement at all
// and could never be stopped. So every block of a script gets a statement
// that does nothing ("void 0;") right after its "{"; object literals and a switch's
// case list are left alone. Line numbers stay as they were.
QString markScriptBlocks(const QString& source);
