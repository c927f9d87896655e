#pragma once

// A stand-in server run as its own process, ready once it says it listens;
// ended when it goes.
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
