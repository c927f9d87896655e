#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

class TempProgramFolder;

// Writes a settings file fixture below the program folder. Each call gives the
// file a new modification time, so the toolkit's settings cache (which goes by
// size and time) sees the change even within one clock tick.
void writeFixture(const TempProgramFolder& folder, const QString& relative, const QByteArray& contents);

// The text of a file ("" when it does not exist).
QString fileText(const QString& path);

// Collects the messages logged while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList messages() const;
};

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
