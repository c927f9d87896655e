// The configuration files as text: "kexon" (the remote configuration as the
// server sent it) and the local "config", with the name and digest of the
// installer package that "kexon" announces. Any text must give values that
// keep their rules.
#include "ClientConfig.h"
#include "FuzzInput.h"
#include "QtJsonLeak.h"
#include "UpdatePackage.h"

#include <QStringList>

namespace {

// The package's name never leads out of the configuration folder or onto one
// of its own files.
bool staysInFolder(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar())
        && name != QLatin1String(".") && name != QLatin1String("..")
        && !QStringList{QStringLiteral("kexon"), QStringLiteral("old_kexon"), QStringLiteral("config"),
                        QStringLiteral("settings.ini")}
                .contains(name, Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QJsonObject object = configObject(FuzzInput::bytes(data, size));

    ServerConfig server;
    server.parse(object);
    const QString name = UpdatePackage::fileName(server.server().dl_url);
    FUZZ_CHECK(name.isEmpty() || staysInFolder(name));
    const QByteArray digest = UpdatePackage::expectedDigest(server.server().dl_sha256);
    FUZZ_CHECK(digest.isEmpty() || digest.size() == 32);

    ClientConfigInfo client;
    applyClientConfig(object, client);
    return 0;
}
