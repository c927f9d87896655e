/*
 * Decides whether a request may reach the store, in a fixed order of checks: the Authorization
 * form and key id, then the Date window against the store's skewed clock, then the HMAC-SHA1
 * signature over stringToSign's text, and last the body's Content-MD5. The first check that fails
 * picks the refusal, so a request with both a stale Date and a wrong signature gets
 * RequestTimeTooSkewed. stringToSign is static and takes the bucket as an argument, so the same
 * text can be built without a store.
 */
#include "details/StoreAuth.h"

#include "details/StoreReplies.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace fake {

namespace {

using Reply = TestHttpServer::Reply;

// Query parameters that are part of what is signed.
const char* const kSubResources[] = {"partNumber", "uploadId", "uploads"};
// Fifteen minutes either way; a difference of exactly 900 seconds still passes.
const qint64 kDateWindowSeconds = 15 * 60;

QDateTime parseHttpDate(const QByteArray& text)
{
    // The C locale makes English day and month names parse whatever the machine's locale is; text
    // of any other shape gives an invalid date.
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    // The parsed fields are read as local time; setting UTC keeps the same clock fields and takes
    // them as GMT, as the text says.
    date.setTimeSpec(Qt::UTC);
    return date;
}

} // namespace

QByteArray StoreAuth::stringToSign(const TestHttpServer::Request& request, const QByteArray& bucket,
                                   const QByteArray& key, const QMap<QByteArray, QByteArray>& params)
{
    // Names are lowercased before the prefix test, so "X-OSS-Meta" counts too; values lose
    // surrounding blanks.
    QList<QPair<QByteArray, QByteArray>> ossHeaders;
    for (const auto& header : request.headers) {
        const QByteArray name = header.first.toLower();
        if (name.startsWith("x-oss-"))
            ossHeaders.append(qMakePair(name, header.second.trimmed()));
    }
    // Pairs sort by name and then by value, so a repeated header gives one line per value, in
    // value order.
    std::sort(ossHeaders.begin(), ossHeaders.end());
    QByteArray text = request.method + '\n' + request.header("Content-MD5") + '\n' + request.header("Content-Type")
        + '\n' + request.header("Date") + '\n';
    for (const auto& header : ossHeaders)
        text += header.first + ':' + header.second + '\n';
    text += '/' + bucket + '/' + key;
    QByteArrayList subResources;
    for (const char* name : kSubResources) { // already in sorted order
        if (!params.contains(name))
            continue;
        const QByteArray value = params.value(name);
        // A parameter present with a null value is signed bare: initiation signs "?uploads", while
        // a part upload signs "?partNumber=2&uploadId=ABC".
        subResources.append(value.isNull() ? QByteArray(name) : QByteArray(name) + '=' + value);
    }
    if (!subResources.isEmpty())
        text += '?' + subResources.join('&');
    return text;
}

Reply StoreAuth::check(const TestHttpServer::Request& request, const QByteArray& key,
                       const QMap<QByteArray, QByteArray>& params) const
{
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("OSS ") || !authorization.contains(':'))
        return StoreReplies::error(403, "AccessDenied", "The request is not signed.");
    // Drops "OSS " and splits at the first colon into key id and signature.
    const QByteArray credential = authorization.mid(4);
    const int colon = credential.indexOf(':');
    const QByteArray keyId = credential.left(colon);
    const QByteArray signature = credential.mid(colon + 1);
    if (keyId != m_account.accessKeyId.toUtf8())
        return StoreReplies::error(403, "InvalidAccessKeyId", "The access key id does not exist.");

    const QDateTime date = parseHttpDate(request.header("Date"));
    if (!date.isValid())
        return StoreReplies::error(403, "AccessDenied", "The request has no valid Date.");
    // With a skew of 1000 seconds, a client stamping its true time is 1000 seconds behind and is
    // refused.
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(m_skewSeconds);
    if (qAbs(date.secsTo(now)) > kDateWindowSeconds)
        return StoreReplies::error(403, "RequestTimeTooSkewed", "The request time is too far from the store's.");

    const QByteArray expected = QMessageAuthenticationCode::hash(
        stringToSign(request, m_account.bucket.toUtf8(), key, params), m_account.accessKeySecret.toUtf8(),
        QCryptographicHash::Sha1).toBase64();
    if (signature != expected)
        return StoreReplies::error(403, "SignatureDoesNotMatch", "The request signature does not match.");

    // Content-MD5 is optional; only one that is sent must match, and a mismatch is 400 rather than
    // 403.
    const QByteArray contentMd5 = request.header("Content-MD5");
    if (!contentMd5.isEmpty()
        && contentMd5 != QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toBase64())
        return StoreReplies::error(400, "InvalidDigest", "The Content-MD5 does not match the body.");
    return Reply::withStatus(200);
}

} // namespace fake
