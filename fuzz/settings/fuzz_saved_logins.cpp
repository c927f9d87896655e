// The program settings file ("config/settings.ini") as any file may hold it,
// with its saved logins read as the login dialog reads them: one record per
// user name, and the first record, saved again, reads back the same. The
// input is also taken as the bytes of one password (the file holds their
// Base64), so that the run reaches the cipher's checks by itself: a password
// that deciphers enciphers and deciphers back to itself, and none expands
// beyond what a password takes (the run's memory limit).
#include "BraskSettings.h"
#include "FuzzInput.h"
#include "FuzzProgramFolder.h"
#include "details/PasswordCipher.h"
#include "details/PasswordKey.h"

#include <QSet>

#include <memory>

namespace {

std::unique_ptr<FuzzProgramFolder> folder;

bool sameLogin(const UserLoginConfigInfo& a, const UserLoginConfigInfo& b)
{
    return a.user == b.user && a.phone == b.phone && a.password == b.password
           && a.rememberPassword == b.rememberPassword && a.autoLoginOn == b.autoLoginOn
           && a.isCancellation == b.isCancellation;
}

void checkPassword(const QByteArray& bytes)
{
    PasswordCipher cipher(PasswordKey::defaultKey());
    const QString plain = cipher.decryptText(QString::fromLatin1(bytes.toBase64()));
    if (!plain.isEmpty())
        FUZZ_CHECK(cipher.decryptText(cipher.encryptText(plain)) == plain);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    folder = std::make_unique<FuzzProgramFolder>(QStringLiteral("fuzz_saved_logins"));
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    checkPassword(input);

    folder->next();
    if (!folder->write("config/settings.ini", input))
        return 0;
    BraskSettings settings;
    QList<UserLoginConfigInfo> logins;
    FUZZ_CHECK(settings.loadLoginInfo(logins));
    QSet<QString> users;
    for (const UserLoginConfigInfo& login : qAsConst(logins)) {
        FUZZ_CHECK(!users.contains(login.user));
        users.insert(login.user);
    }
    if (logins.isEmpty() || logins.first().user.isEmpty())
        return 0;
    const UserLoginConfigInfo first = logins.first();
    FUZZ_CHECK(settings.saveLoginInfo(first));
    UserLoginConfigInfo again;
    FUZZ_CHECK(settings.loadLoginInfo(first.user, again));
    FUZZ_CHECK(sameLogin(again, first));
    return 0;
}
