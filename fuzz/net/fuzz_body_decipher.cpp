// Body cipher texts from the wire: deciphering must fail cleanly or give a text
// that enciphers and deciphers back to itself.
#include "BodyKey.h"
#include "details/BodyCipher.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray& key = fuzzBodyKey();
    const QByteArray cipher = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QByteArray plain;
    const int code = hxr::decryptBody(cipher, key, plain);
    if (code != 0) {
        if (code != hxr::kDecryptMalformed || !plain.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (plain.size() > cipher.size())
        __builtin_trap();
    QByteArray again, back;
    if (hxr::encryptBody(plain, key, again) != 0 || hxr::decryptBody(again, key, back) != 0 || back != plain)
        __builtin_trap();
    return 0;
}
