#pragma once

// The sample user's stand-in servers (tests/support/sample), started as
// scripts/run starts them: the fake backend with the sample replies writes the
// program folder's client configuration, then the sample HTTP services add
// themselves to it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class SampleStandIn
{
public:
    SampleStandIn(const QString& program, const QStringList& arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("listening on") && waited.elapsed() < 10000
               && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            output += m_process.readAll();
        }
        m_ready = output.contains("listening on");
    }
    ~SampleStandIn()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    SampleStandIn(const SampleStandIn&) = delete;
    SampleStandIn& operator=(const SampleStandIn&) = delete;

    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

// Both stand-ins for the program folder.
class SampleServers
{
public:
    explicit SampleServers(const QString& programFolder)
        : m_backend(QStringLiteral(KX_FAKEBACKEND_SERVER),
                    {QStringLiteral("--replies"), QStringLiteral(KX_SAMPLE_DIR "/backend"), QStringLiteral("--replies"),
                     QStringLiteral(KX_SAMPLE_DIR "/feed"), QStringLiteral("--program-folder"), programFolder})
        , m_http(QStringLiteral(KX_SAMPLEHTTP_SERVER), {QStringLiteral("--program-folder"), programFolder})
    {
    }

    bool ready() const { return m_backend.ready() && m_http.ready(); }

private:
    SampleStandIn m_backend;
    SampleStandIn m_http; // started second: it reads what the backend wrote
};
