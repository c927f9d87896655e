/*
 * Holds an Ed25519 key through OpenSSL and signs the SHA-256 digest of update packages. The key
 * sits in a shared Key that frees it, so copies of a signer share one key. A signer whose key
 * failed to generate or load has no Key; each signing call then returns empty.
 */
#include "PackageSigner.h"

#include "UpdatePackage.h"

#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

struct PackageSigner::Key
{
    // Takes ownership: the key is freed when the last signer sharing it goes.
    explicit Key(EVP_PKEY* key) : key(key) {}
    ~Key() { EVP_PKEY_free(key); }
    EVP_PKEY* key;
};

PackageSigner PackageSigner::generate()
{
    PackageSigner signer;
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // On any failure m_key stays empty and the returned signer is invalid.
    if (context && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_keygen(context, &key) == 1)
        signer.m_key = std::make_shared<Key>(key);
    EVP_PKEY_CTX_free(context);
    return signer;
}

PackageSigner PackageSigner::fromPrivateKeyPem(const QByteArray& pem)
{
    PackageSigner signer;
    BIO* bio = BIO_new_mem_buf(pem.constData(), pem.size());
    // The BIO is only needed for the read, so it is freed straight away.
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (key && EVP_PKEY_get_id(key) == EVP_PKEY_ED25519)
        signer.m_key = std::make_shared<Key>(key);
    else
        EVP_PKEY_free(key);
    return signer;
}

QByteArray PackageSigner::publicKeyPem() const
{
    if (!m_key)
        return QByteArray();
    BIO* bio = BIO_new(BIO_s_mem());
    QByteArray pem;
    if (bio && PEM_write_bio_PUBKEY(bio, m_key->key) == 1) {
        char* data = nullptr;
        // data points into the BIO's own buffer, so it is copied into pem before the BIO is freed.
        const long size = BIO_get_mem_data(bio, &data);
        pem = QByteArray(data, int(size));
    }
    BIO_free(bio);
    return pem;
}

QByteArray PackageSigner::sign(const QByteArray& message) const
{
    if (!m_key)
        return QByteArray();
    // An Ed25519 signature is exactly 64 bytes; size goes in as the buffer's length and comes back
    // as the bytes written.
    QByteArray signature(64, '\0');
    size_t size = size_t(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 needs the one-shot EVP_DigestSign with no digest named.
    const bool signed_ = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key->key) == 1
                         && EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                                           reinterpret_cast<const unsigned char*>(message.constData()),
                                           size_t(message.size()))
                                == 1;
    EVP_MD_CTX_free(context);
    // A result of any length other than 64 counts as failure.
    return signed_ && size == 64 ? signature : QByteArray();
}

QString PackageSigner::announce(int version, const QByteArray& package) const
{
    const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256);
    // For an invalid signer, sign returns empty, so the text is empty as well.
    return QString::fromLatin1(sign(UpdatePackage::signedMessage(version, digest)).toBase64());
}

QString PackageSigner::digestText(const QByteArray& package)
{
    // Lowercase hex, so 64 characters for the 32-byte digest.
    return QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
}

QByteArray PackageSigner::rsaPublicKeyPem()
{
    return QByteArrayLiteral("-----BEGIN PUBLIC KEY-----\n"
                             "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQC2+41wg/zc9/OXvpP4gB+j54Ux\n"
                             "vfdtS23mxxIr5PhV9obaVHNIGeiCJqtw1MojCRl3TLJuuQ5yTaRg4WBXtlwrdneR\n"
                             "lJR3UrKfUIXxBSpSzmGOyL9Im1za9AuthDJq5Btaquqh6rcOrDSC81q6vzh+plN7\n"
                             "+KDYd6DlOLLQe4uS+wIDAQAB\n"
                             "-----END PUBLIC KEY-----\n");
}
