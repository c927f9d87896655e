// Makes the seed inputs of the settings targets with the program's own code,
// so that every run starts from files as the program writes them:
//   fuzz_saved_logins/settings.ini        saved logins (one password long enough to be compressed)
//   fuzz_saved_logins/password*           the bytes of two enciphered passwords
//   fuzz_user_settings/Project.ini, taskUiConfig, transferConfig
//                                         a user's settings, task page filters and kept uploads
// The build runs
//   make_settings_seeds <seeds folder>
#include "BraskSettings.h"
#include "ProgramFolder.h"
#include "Task/TaskUiConfig.h"
#include "UserSettings.h"
#include "details/PasswordCipher.h"
#include "details/PasswordKey.h"
#include "details/TransferConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Creates the folder if needed and removes any earlier file of that name, since QFile::copy does
// not overwrite; false when the source is missing or the copy fails.
bool copySeed(const QString& from, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString to = folder + QLatin1Char('/') + name;
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Truncates any earlier seed and is true only when every byte was written.
bool writeSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The phone repeats the user name, and one flag sets both remembering the password and automatic
// login, so a login is either fully remembered or not at all.
UserLoginConfigInfo login(const char* user, const QString& password, bool remember)
{
    UserLoginConfigInfo info;
    info.user = QString::fromLatin1(user);
    info.phone = info.user;
    info.password = password;
    info.rememberPassword = remember;
    info.autoLoginOn = remember;
    return info;
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count returns 2, which sets it apart from a failed write (1).
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_settings_seeds <seeds folder>\n");
        return 2;
    }
    const QString seeds = QFile::decodeName(argv[1]);
    // The program's files are written into a temporary folder, which is removed at exit, once the
    // seeds are copied out of it.
    QTemporaryDir program;
    if (!program.isValid())
        return 1;
    // Set before any settings object is made, so that the files they write land in the temporary
    // folder, where the copies below look for them.
    ProgramFolder::setPath(program.path());

    // Forty ASCII letters then two non-ASCII characters, giving the cipher a long password with
    // text beyond Latin-1.
    const QString longPassword = QString(40, QLatin1Char('a')) + QStringLiteral("密码");
    {
        BraskSettings settings;
        settings.setOptionValue(QStringLiteral("closePolicy"), 1);
        settings.saveLoginInfo(login("13800010001", QStringLiteral("pa55word"), true));
        settings.saveLoginInfo(login("13800010002", longPassword, true));
        // A login with no password and nothing remembered, so the seed also holds that case.
        settings.saveLoginInfo(login("13800010003", QString(), false));
    }
    // The default key, the same one the saved-logins target deciphers with.
    PasswordCipher cipher(PasswordKey::defaultKey());
    const QString user = QStringLiteral("10001");
    {
        UserSettings settings(user);
        settings.setCurrentProject(QStringLiteral("1001"));
        settings.appendRecentPlan(QStringLiteral("p1"), QStringLiteral("周计划"));
        settings.appendRecentPlan(QStringLiteral("p2"), QStringLiteral("月计划"));
        settings.setAskDeleteTask(false);
        settings.saveCloudFileDownloadPath(QStringLiteral("/home/user/下载"));
        settings.savePrjDynSeqId({{QStringLiteral("1001"), 78}, {QStringLiteral("1002"), 12}});
    }
    {
        TaskUiConfig config(user);
        config.set(QStringLiteral("1001"), true, 2);
        config.set(QStringLiteral("1002"), false, 1);
    }
    // Its object key has the shape the user-settings target checks: "file/", 32 lower-case hex
    // digits, then a file name's end.
    TransferConfig::instance().setUploadId(QStringLiteral("10001_1001_report.pdf"), QStringLiteral("0004B9894A22E5B1888A1E29F8236E2D"),
                                           QStringLiteral("file/0123456789abcdef0123456789abcdef.pdf"));
    // A kept upload with no object key, so the seed also covers that case.
    TransferConfig::instance().setUploadId(QStringLiteral("10001_1001_old"), QStringLiteral("0004B999EF518E5FBD2E5BCC6E93D4A6"),
                                           QString());

    const QString logins = seeds + QStringLiteral("/fuzz_saved_logins");
    const QString users = seeds + QStringLiteral("/fuzz_user_settings");
    const QString userFolder = program.filePath(QStringLiteral("UserData/") + user);
    // The && chain stops at the first failed write. The password seeds hold raw bytes: encryptText
    // gives Base64, which is decoded here because the target Base64-encodes its input before
    // deciphering.
    const bool written =
        copySeed(program.filePath(QStringLiteral("config/settings.ini")), logins, QStringLiteral("settings.ini"))
        && writeSeed(logins, QStringLiteral("password"),
                     QByteArray::fromBase64(cipher.encryptText(QStringLiteral("pa55word")).toLatin1()))
        && writeSeed(logins, QStringLiteral("password_compressed"),
                     QByteArray::fromBase64(cipher.encryptText(longPassword).toLatin1()))
        && copySeed(userFolder + QStringLiteral("/Project.ini"), users, QStringLiteral("Project.ini"))
        && copySeed(userFolder + QStringLiteral("/taskUiConfig"), users, QStringLiteral("taskUiConfig"))
        && copySeed(program.filePath(QStringLiteral("transferConfig")), users, QStringLiteral("transferConfig"));
    if (!written) {
        std::fprintf(stderr, "make_settings_seeds: cannot write the seeds\n");
        return 1;
    }
    return 0;
}
