#pragma once

#include "FileTransfer.h"
#include "MachineInfo.h"
#include "TestHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A sink that records what a transfer reports.
class RecordingSink : public FileTransferSink
{
public:
    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

    // Runs the event loop until finished() has been called; false on time-out.
    bool waitFinished(int timeoutMs = 10000) const;
    int code() const { return codes.value(0, -1); }

    QList<QPair<qint64, qint64>> progress;
    QList<int> codes;
    QStringList uploadIds;
};

// Machine values the tests choose; installed while it lives.
class FixedMachineInfo : public MachineInfo
{
public:
    FixedMachineInfo(const QString& family, int systemVersion);
    ~FixedMachineInfo() override;

    QString machineFamily() const override { return m_family; }
    int systemVersion() const override { return m_systemVersion; }

private:
    QString m_family;
    int m_systemVersion;
};

// The "uuid" value this machine gives: the first interface name, braces removed.
QString expectedInterfaceName();

// The bytes of a file ("" when missing).
QByteArray fileBytes(const QString& path);

// Content that shows any shifted or repeated byte.
QByteArray patternedContent(int size);

// A compression bomb: an answer of a few tens of kB, sent compressed
// ("Content-Encoding: deflate") whatever the client asked for, that inflates
// to inflated bytes of zeros. body holds it as sent.
TestHttpServer::Reply compressedAnswer(int inflated);
