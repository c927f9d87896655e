#pragma once

#include "OslDatabaseGlobal.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace ostrel {

class IReadVarValue;
class IWriteVarValue;

// Texts to and from the database with every byte, an embedded NUL included.
// The database keeps texts in the locale's code page. Any thread.

// The bytes of a cell's text (empty for a null cell).
OSLDB_EXPORT QByteArray TextBytes(const IReadVarValue& cell);
// A cell's text, decoded from the locale's code page.
OSLDB_EXPORT QString LocalText(const IReadVarValue& cell);
// Sets a value slot to the text in the locale's code page.
OSLDB_EXPORT void SetLocalText(IWriteVarValue& slot, const QString& text);
// Sets a value slot to a backend's UTF-8 text in the locale's code page
// (without decoding where it already is).
OSLDB_EXPORT void SetServerText(IWriteVarValue& slot, const std::string& text);

} // namespace ostrel
