/*
 * Computes the pieces of a request signature with the runtime's SHA-1, MD5 and Base64. It builds
 * HMAC-SHA1 from two SHA-1 passes and assembles the string to sign and the canonical resource that
 * authorization() signs.
 */
#include "objectstore/RequestSignature.h"

#include <apr_base64.h>
#include <apr_md5.h>
#include <apr_sha1.h>

#include <algorithm>

namespace {

const int kSha1Block = 64;

// Hashes first followed by second as one message; an empty second is skipped.
QByteArray sha1Of(const QByteArray& first, const QByteArray& second = QByteArray())
{
    apr_sha1_ctx_t context;
    apr_sha1_init(&context);
    apr_sha1_update_binary(&context, reinterpret_cast<const unsigned char*>(first.constData()),
                           static_cast<unsigned int>(first.size()));
    if (!second.isEmpty())
        apr_sha1_update_binary(&context, reinterpret_cast<const unsigned char*>(second.constData()),
                               static_cast<unsigned int>(second.size()));
    unsigned char digest[APR_SHA1_DIGESTSIZE];
    apr_sha1_final(digest, &context);
    return QByteArray(reinterpret_cast<const char*>(digest), APR_SHA1_DIGESTSIZE);
}

} // namespace

QByteArray hmacSha1(const QByteArray& key, const QByteArray& message)
{
    // A key longer than the 64-byte block is first hashed to 20 bytes. It is then zero-padded to
    // 64 bytes.
    QByteArray block = key.size() > kSha1Block ? sha1Of(key) : key;
    block.append(QByteArray(kSha1Block - block.size(), '\0'));
    QByteArray inner(kSha1Block, '\0');
    QByteArray outer(kSha1Block, '\0');
    // Builds the inner and outer pads of RFC 2104 by XORing each key byte with the standard
    // constants.
    for (int i = 0; i < kSha1Block; ++i) {
        inner[i] = char(block.at(i) ^ 0x36);
        outer[i] = char(block.at(i) ^ 0x5c);
    }
    // SHA-1(outer pad + SHA-1(inner pad + message)).
    return sha1Of(outer, sha1Of(inner, message));
}

QByteArray base64Of(const QByteArray& data)
{
    // encode_len reserves room for the terminating NUL, which is then cut off.
    QByteArray text(apr_base64_encode_len(data.size()), '\0');
    const int written = apr_base64_encode_binary(text.data(), reinterpret_cast<const unsigned char*>(data.constData()),
                                                 data.size());
    text.truncate(qMax(0, written - 1)); // the count includes the terminating NUL
    return text;
}

QByteArray contentMd5Of(const QByteArray& data)
{
    unsigned char digest[APR_MD5_DIGESTSIZE];
    apr_md5(digest, data.constData(), static_cast<apr_size_t>(data.size()));
    return base64Of(QByteArray(reinterpret_cast<const char*>(digest), APR_MD5_DIGESTSIZE));
}

QByteArray RequestSignature::stringToSign() const
{
    QList<Header> headers;
    for (const Header& header : ossHeaders)
        headers.append(Header(header.first.toLower().trimmed(), header.second.trimmed()));
    std::sort(headers.begin(), headers.end(),
              [](const Header& a, const Header& b) { return a.first < b.first; });
    // An empty Content-MD5 or Content-Type still takes its line, leaving a bare line feed.
    QByteArray text = verb + '\n' + contentMd5 + '\n' + contentType + '\n' + date + '\n';
    for (const Header& header : headers)
        text += header.first + ':' + header.second + '\n';
    return text + resource;
}

QByteArray RequestSignature::authorization(const QByteArray& keyId, const QByteArray& secret) const
{
    return "OSS " + keyId + ':' + base64Of(hmacSha1(secret, stringToSign()));
}

QByteArray RequestSignature::canonicalResource(const QByteArray& bucket, const QByteArray& key,
                                               const QList<Header>& subResources)
{
    // Bucket b, key k and sub-resources (uploadId, u), (partNumber, 2) give
    // "/b/k?partNumber=2&uploadId=u". Values are not encoded here.
    QByteArray resource = '/' + bucket + '/' + key;
    if (subResources.isEmpty())
        return resource;
    QList<Header> sorted = subResources;
    std::sort(sorted.begin(), sorted.end(), [](const Header& a, const Header& b) { return a.first < b.first; });
    QByteArrayList parts;
    for (const Header& sub : sorted)
        parts.append(sub.second.isNull() ? sub.first : sub.first + '=' + sub.second);
    return resource + '?' + parts.join('&');
}
