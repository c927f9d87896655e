#pragma once

#include "FakeObjectStore.h"
#include "TestHttpServer.h"

#include <QMap>

namespace fake {

// The store's check of a signed request, computed with Qt's own HMAC so that
// it shares no code with the client: the key id, the Date window, the
// signature over verb, Content-MD5, Content-Type, Date, "x-oss-" headers and
// the canonical resource, and the body's Content-MD5.
class StoreAuth
{
public:
    explicit StoreAuth(const FakeObjectStore::Account& account)
        : m_account(account)
    {
    }

    const FakeObjectStore::Account& account() const { return m_account; }
    void setClockSkew(int seconds) { m_skewSeconds = seconds; }

    // A reply with status 200 when the request may pass; the refusal otherwise.
    TestHttpServer::Reply check(const TestHttpServer::Request& request, const QByteArray& key,
                                const QMap<QByteArray, QByteArray>& params) const;

    // The string the client must have signed.
    static QByteArray stringToSign(const TestHttpServer::Request& request, const QByteArray& bucket,
                                   const QByteArray& key, const QMap<QByteArray, QByteArray>& params);

private:
    FakeObjectStore::Account m_account;
    int m_skewSeconds = 0;
};

} // namespace fake
