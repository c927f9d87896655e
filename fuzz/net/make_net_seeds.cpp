// Makes the seed inputs of the net targets with the client's own cipher and
// frame code, from replies in the fake backend's text form (a pb_clt_t_user in
// protobuf text format), so that every run starts from bodies that decipher
// and frames that open:
//   fuzz_reply_parse/<name>.plain, <name>.cipher   the reply's body, plain and enciphered
//   fuzz_body_decipher/<name>                      the enciphered body
//   fuzz_frame_reader/<name>                       a heartbeat, the reply with its body
//                                                  enciphered, then again marked plain
// <name> is the reply file's folder and name ("backend_257"); and with a
// publisher's key, signing as the tests and the demo sign packages:
//   fuzz_update_seal/demo                          the key's signature of the sealed
//                                                  package, then the key's public half
// The build runs
//   make_net_seeds <seeds folder> <publisher's private key, PEM> <reply.txt>...
// The enciphering's random bytes come from a fixed sequence: the same replies
// give the same seeds.
#include "BackendCommands.h"
#include "BodyKey.h"
#include "PackageSigner.h"
#include "SealedPackage.h"
#include "UpdatePackage.h"
#include "details/BodyCipher.h"
#include "details/FrameCodec.h"
#include "pb_hxr.pb.h"

#include <google/protobuf/text_format.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool writeSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The command a reply file answers: the number its name starts with ("773"
// of "773-1001.txt"); a push when it has none.
std::uint16_t commandOf(const QFileInfo& file)
{
    bool ok = false;
    const uint command = file.completeBaseName().section(QLatin1Char('-'), 0, 0).toUInt(&ok);
    return ok && command <= 0xFFFF ? std::uint16_t(command) : std::uint16_t(CmdServerPush);
}

QByteArray frameOf(std::uint16_t command, std::uint32_t sequence, const QByteArray& body, bool plain)
{
    hxr::Packet packet;
    packet.body = body;
    packet.uin = 10001;
    packet.command = command;
    packet.sequence = sequence;
    QByteArray frame = hxr::encodePacket(packet, 0);
    if (plain) {
        for (int i = 0; i < 4; ++i)
            frame[hxr::kCheckOffset + i] = char(hxr::kPlainBodyCheck >> (24 - 8 * i));
    }
    return frame;
}

// The publisher's signature of the sealed package, then the public key.
bool writeSeal(const QString& seeds, const QString& privateKey)
{
    QFile key(privateKey);
    if (!key.open(QIODevice::ReadOnly))
        return false;
    const PackageSigner signer = PackageSigner::fromPrivateKeyPem(key.readAll());
    const QByteArray signature =
        signer.sign(UpdatePackage::signedMessage(SealedPackage::kVersion, SealedPackage::digest()));
    return !signature.isEmpty()
           && writeSeed(seeds + QStringLiteral("/fuzz_update_seal"), QStringLiteral("demo"),
                        signature.toBase64() + '\n' + signer.publicKeyPem());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_net_seeds <seeds folder> <private key> <reply.txt>...\n");
        return 2;
    }
    const QString seeds = QFile::decodeName(argv[1]);
    if (!writeSeal(seeds, QFile::decodeName(argv[2]))) {
        std::fprintf(stderr, "make_net_seeds: cannot sign with %s\n", argv[2]);
        return 1;
    }
    std::uint32_t state = 1;
    const hxr::RandomByteSource random = [&state] {
        state = state * 1103515245u + 12345u;
        return std::uint8_t(state >> 16);
    };
    for (int i = 3; i < argc; ++i) {
        const QFileInfo file(QFile::decodeName(argv[i]));
        QFile text(file.filePath());
        pb_clt_t_user reply;
        if (!text.open(QIODevice::ReadOnly)
            || !google::protobuf::TextFormat::ParseFromString(text.readAll().toStdString(), &reply)) {
            std::fprintf(stderr, "make_net_seeds: cannot read the reply %s\n", argv[i]);
            return 1;
        }
        const std::string serialized = reply.SerializeAsString();
        const QByteArray plain(serialized.data(), int(serialized.size()));
        QByteArray cipher;
        if (hxr::encryptBody(plain, fuzzBodyKey(), cipher, random) != 0)
            return 1;
        const QString name = file.dir().dirName() + QLatin1Char('_') + file.completeBaseName();
        const std::uint16_t command = commandOf(file);
        const QByteArray frames = frameOf(CmdHeartbeat, 0, QByteArray(), false)
                                  + frameOf(command, std::uint32_t(i), cipher, false)
                                  + frameOf(command, std::uint32_t(i), plain, true);
        if (!writeSeed(seeds + QStringLiteral("/fuzz_reply_parse"), name + QStringLiteral(".plain"), plain)
            || !writeSeed(seeds + QStringLiteral("/fuzz_reply_parse"), name + QStringLiteral(".cipher"), cipher)
            || !writeSeed(seeds + QStringLiteral("/fuzz_body_decipher"), name, cipher)
            || !writeSeed(seeds + QStringLiteral("/fuzz_frame_reader"), name, frames)) {
            std::fprintf(stderr, "make_net_seeds: cannot write the seeds of %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
