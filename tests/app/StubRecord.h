#pragma once

// The command lines a stub program recorded (see stub_program.cpp).
#include <QString>
#include <QStringList>

class StubRecord
{
public:
    // A record file of its own below folder; the stub learns it from the
    // environment variable KX_STUB_RECORD, set while this lives.
    explicit StubRecord(const QString& folder);
    ~StubRecord();

    QString path() const { return m_path; }
    // One entry per start: its arguments, the program first.
    QList<QStringList> starts() const;
    // Waits (running the event loop) until count starts are recorded.
    bool waitForStarts(int count, int timeoutMs = 10000) const;

    // Copies the built stub program to path, executable.
    static bool installAt(const QString& path);

private:
    QString m_path;
};
