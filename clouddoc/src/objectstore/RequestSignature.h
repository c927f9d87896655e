#pragma once

#include "CloudDocServiceGlobal.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// The object store's header signature of one request:
//   Authorization: OSS <key id>:<Base64(HMAC-SHA1(secret, string to sign))>
// where the string to sign is the verb, the Content-MD5 and Content-Type
// values, the Date value (each followed by a line feed), the "x-oss-" headers
// (lower-case, sorted, "name:value\n" each) and the canonical resource.
struct CLOUDDOC_TEST_EXPORT RequestSignature
{
    using Header = QPair<QByteArray, QByteArray>;

    QByteArray verb;
    QByteArray contentMd5;
    QByteArray contentType;
    QByteArray date;
    QList<Header> ossHeaders;   // any order; names of any case
    QByteArray resource;        // canonicalResource()

    QByteArray stringToSign() const;
    QByteArray authorization(const QByteArray& keyId, const QByteArray& secret) const;

    // "/<bucket>/<key>", then "?" and the sub-resources sorted by name and
    // joined with "&" ("name" or "name=value"). The key is signed as it is
    // stored, not as it is encoded in the address.
    static QByteArray canonicalResource(const QByteArray& bucket, const QByteArray& key,
                                        const QList<Header>& subResources);
};

// HMAC-SHA1 (RFC 2104) over the SHA-1 of apr-util; the 20 raw bytes.
CLOUDDOC_TEST_EXPORT QByteArray hmacSha1(const QByteArray& key, const QByteArray& message);
// Base64 of apr-util, without line breaks.
CLOUDDOC_TEST_EXPORT QByteArray base64Of(const QByteArray& data);
// Base64 of the MD5 of data: the Content-MD5 value of a body.
CLOUDDOC_TEST_EXPORT QByteArray contentMd5Of(const QByteArray& data);
