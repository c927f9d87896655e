#pragma once

// The sample user's stand-in servers (tests/support/sample), started as
// scripts/run starts them: the fake backend with the sample world writes the
// program folder's client configuration, the object store adds itself as the
// content host, then the sample HTTP services add themselves to it.
#include "SampleStandIn.h"

#include <QString>

// The stand-ins for the program folder: the backend keeping the sample world
// (the server configuration naming version 8, one above the demo's 7), the
// object store with the sample files as the content host, and the HTTP
// services with the newer version's signed package.
class SampleServers
{
public:
    explicit SampleServers(const QString& programFolder)
        : m_backend(QStringLiteral(KX_FAKEBACKEND_SERVER),
                    {QStringLiteral("--sample"), QStringLiteral(KX_SAMPLE_DIR), QStringLiteral("--program-folder"),
                     programFolder, QStringLiteral("--version"), QStringLiteral("8")})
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
