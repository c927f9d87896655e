#pragma once

// The sample user's stand-in servers (tests/support/sample), started as
// scripts/run starts them: the fake backend with the sample replies writes the
// program folder's client configuration, the object store adds itself as the
// content host, then the sample HTTP services add themselves to it.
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
        m_output = output;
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
    // Everything the stand-in printed so far.
    QByteArray output()
    {
        do
            m_output += m_process.readAll();
        while (m_process.waitForReadyRead(100));
        return m_output;
    }

private:
    QProcess m_process;
    bool m_ready = false;
    QByteArray m_output;
};

// The stand-ins for the program folder: the backend with the sample replies
// and tasks, the object store with the sample files as the content host, and
// the HTTP services.
class SampleServers
{
public:
    explicit SampleServers(const QString& programFolder)
        : m_backend(QStringLiteral(KX_FAKEBACKEND_SERVER),
                    {QStringLiteral("--replies"), QStringLiteral(KX_SAMPLE_DIR "/backend"), QStringLiteral("--replies"),
                     QStringLiteral(KX_SAMPLE_DIR "/feed"), QStringLiteral("--tasks"),
                     QStringLiteral(KX_SAMPLE_DIR "/tasks"), QStringLiteral("--program-folder"), programFolder})
        , m_store(QStringLiteral(KX_FAKEOBJECTSTORE_SERVER),
                  {QStringLiteral("--program-folder"), programFolder, QStringLiteral("--objects"),
                   QStringLiteral(KX_SAMPLE_DIR "/objects"), QStringLiteral("--content-address")})
        , m_http(QStringLiteral(KX_SAMPLEHTTP_SERVER), {QStringLiteral("--program-folder"), programFolder})
    {
    }

    bool ready() const { return m_backend.ready() && m_store.ready() && m_http.ready(); }
    // What the HTTP services printed (the usage events among it).
    QByteArray httpOutput() { return m_http.output(); }

private:
    // Started in this order: each reads what the one before wrote.
    SampleStandIn m_backend;
    SampleStandIn m_store;
    SampleStandIn m_http;
};
