#include "details/Ed25519.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

template <class T, void (*Free)(T*)>
struct Deleter
{
    void operator()(T* p) const { Free(p); }
};

void freeBio(BIO* bio)
{
    BIO_free(bio);
}

using Bio = std::unique_ptr<BIO, Deleter<BIO, freeBio>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Context = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;

// The Ed25519 key of a PEM "PUBLIC KEY"; null for anything else.
Key readPublicKey(const QByteArray& publicKeyPem)
{
    if (publicKeyPem.isEmpty())
        return nullptr;
    Bio bio(BIO_new_mem_buf(publicKeyPem.constData(), publicKeyPem.size()));
    if (!bio)
        return nullptr;
    Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

bool verifyWithKey(const QByteArray& publicKeyPem, const QByteArray& message, const QByteArray& signature)
{
    if (signature.size() != 64)
        return false;
    const Key key = readPublicKey(publicKeyPem);
    if (!key)
        return false;
    Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size()))
           == 1;
}

} // namespace

namespace Ed25519 {

bool verify(const QByteArray& publicKeyPem, const QByteArray& message, const QByteArray& signature)
{
    const bool valid = verifyWithKey(publicKeyPem, message, signature);
    // A refused key or signature leaves its reasons in this thread's queue.
    ERR_clear_error();
    return valid;
}

bool isPublicKey(const QByteArray& publicKeyPem)
{
    const bool usable = readPublicKey(publicKeyPem) != nullptr;
    ERR_clear_error();
    return usable;
}

} // namespace Ed25519
