// What a package is trusted by, as anyone on the way or with access to the
// installation may have changed it: the first line of the input is the
// "dl_signature" text of the server configuration, the rest the publisher's
// key file ("config/update_key.pem"), both read through the package's seal as
// the main program and the updater read them. The text gives 64 bytes or none;
// and when the seal verifies with the key, it verifies for nothing else: not
// with one bit of the signature changed, nor for another version or digest.
#include "ClientConfig.h"
#include "FuzzInput.h"
#include "FuzzProgramFolder.h"
#include "PackageSeal.h"
#include "SealedPackage.h"

#include <memory>

namespace {

std::unique_ptr<FuzzProgramFolder> folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    folder = std::make_unique<FuzzProgramFolder>(QStringLiteral("fuzz_update_seal"));
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    const int lineEnd = input.indexOf('\n');
    ServerConfigInfo record;
    record.version = SealedPackage::kVersion;
    record.dl_sha256 = QString::fromLatin1(SealedPackage::digest().toHex());
    record.dl_signature = QString::fromUtf8(input.left(lineEnd < 0 ? input.size() : lineEnd));
    const PackageSeal seal = PackageSeal::of(record);
    FUZZ_CHECK(seal.signature.isEmpty() || seal.signature.size() == 64);

    folder->next();
    if (lineEnd < 0 || !folder->write("config/update_key.pem", input.mid(lineEnd + 1)))
        return 0;
    if (!seal.isSignedByPublisher())
        return 0;
    for (int bit = 0; bit < 64 * 8; bit += 61) {
        PackageSeal changed = seal;
        changed.signature[bit / 8] = char(changed.signature.at(bit / 8) ^ (1 << (bit % 8)));
        FUZZ_CHECK(!changed.isSignedByPublisher());
    }
    PackageSeal newer = seal;
    newer.version = SealedPackage::kVersion + 1;
    FUZZ_CHECK(!newer.isSignedByPublisher());
    PackageSeal other = seal;
    other.digest[0] = char(other.digest.at(0) ^ 1);
    FUZZ_CHECK(!other.isSignedByPublisher());
    return 0;
}
