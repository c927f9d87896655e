/*
 * Tests PrivateFolder's rules for a folder kept to its own user. make creates a folder or accepts
 * one already there, isPrivate judges what stands at a path, and userTemp returns a per-user
 * folder below the temporary location, or an empty string when that name is unusable. Each case
 * lays something out at a name, calls make and isPrivate, and then reads the raw mode back with
 * lstat, so a refusal is shown to leave what stood there unchanged, links included.
 * ScopedTempLocation points the temporary location at a scratch folder, so userTemp works where
 * the test controls it.
 */
#include "PrivateFolder.h"
#include "ScopedTempLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat rather than stat, so a link reports S_IFLNK and its own bits instead of its target's. A
// failed call returns 0, which matches no case's expected mode, so a missing path fails the
// comparison.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode;
}

} // namespace

TEST(PrivateFolder, WhatIsFoundAtTheNameDecides)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString target = scratch.filePath(QStringLiteral("target"));
    // A 0700 folder of our own for the link case to point at, so that case would pass if make or
    // isPrivate followed the link.
    ASSERT_EQ(mkdir(QFile::encodeName(target).constData(), 0700), 0);

    struct Case
    {
        const char* what;
        std::function<bool(const QString&)> prepare; // lays out what stands at the name
        bool accepted;
        mode_t modeAfter; // file type and permission bits afterwards
    };
    // mkdir's mode is narrowed by the umask, so chmod afterwards sets the exact bits a case names.
    // For example, under umask 022, mkdir with 0777 alone would give 0755.
    const auto folderWithMode = [](mode_t mode) {
        return [mode](const QString& path) {
            return mkdir(QFile::encodeName(path).constData(), 0700) == 0
                && chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
    };
    // Only an absent name or an own 0700 folder is accepted. In every refused case modeAfter
    // equals what prepare made, so make neither tightens a loose folder nor replaces a file or a
    // link.
    const Case cases[] = {
        {"nothing yet", [](const QString&) { return true; }, true, S_IFDIR | 0700},
        {"our own private folder", folderWithMode(0700), true, S_IFDIR | 0700},
        {"a folder others may read", folderWithMode(0755), false, S_IFDIR | 0755},
        {"a folder anyone may write", folderWithMode(0777), false, S_IFDIR | 0777},
        {"a link to our private folder",
         [&](const QString& path) { return QFile::link(target, path); }, false, S_IFLNK | 0777},
        {"a plain file",
         [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         false, S_IFREG | 0600},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets its own name (case-0, case-1, and so on), so nothing one case leaves can
        // meet the next.
        const QString path = scratch.filePath(QStringLiteral("case-%1").arg(index++));
        ASSERT_TRUE(c.prepare(path)) << c.what;
        EXPECT_EQ(PrivateFolder::make(path), c.accepted) << c.what;
        EXPECT_EQ(PrivateFolder::isPrivate(path), c.accepted) << c.what;
        EXPECT_EQ(modeOf(path), c.modeAfter) << c.what;
    }
    EXPECT_FALSE(PrivateFolder::make(QString()));
    EXPECT_FALSE(PrivateFolder::isPrivate(QString()));
}

TEST(PrivateFolder, AnotherUsersFolderIsRefused)
{
    // chown to another owner succeeds only for root, so other runs skip rather than fail.
    if (getuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("theirs"));
    const QByteArray encoded = QFile::encodeName(path);
    ASSERT_EQ(mkdir(encoded.constData(), 0700), 0);
    // The folder keeps mode 0700 but gets another owner, so the refusal here can only come from
    // checking the owner, not the permission bits.
    ASSERT_EQ(chown(encoded.constData(), 65534, 65534), 0);
    EXPECT_FALSE(PrivateFolder::make(path));
    EXPECT_FALSE(PrivateFolder::isPrivate(path));
}

TEST(PrivateFolder, UserTempIsMadeBelowTheTemporaryLocation)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ScopedTempLocation redirect(temp.path());
    // The folder is kx-temp- plus the numeric uid directly under the redirected location; for uid
    // 1000 that is kx-temp-1000.
    const QString expected = temp.path() + QStringLiteral("/kx-temp-%1").arg(getuid());

    EXPECT_EQ(PrivateFolder::userTemp(), expected);
    EXPECT_EQ(modeOf(expected), mode_t(S_IFDIR | 0700));
    // Asked again: the same folder, still usable.
    EXPECT_EQ(PrivateFolder::userTemp(), expected);
}

TEST(PrivateFolder, UserTempPlantedByOthersIsNotUsed)
{
    // Someone who can write to the temporary location plants the name first:
    // as a link to a folder of theirs, or as a folder open to all.
    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(temp.isValid() && elsewhere.isValid());
    ScopedTempLocation redirect(temp.path());
    const QString name = temp.path() + QStringLiteral("/kx-temp-%1").arg(getuid());

    // userTemp returns an empty string and leaves the planted link in place, neither following nor
    // removing it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), name));
    EXPECT_TRUE(PrivateFolder::userTemp().isEmpty());
    EXPECT_TRUE(QFileInfo(name).isSymLink());

    ASSERT_TRUE(QFile::remove(name));
    ASSERT_EQ(mkdir(QFile::encodeName(name).constData(), 0777), 0);
    // chmod after mkdir so the umask cannot narrow the 0777. A world-writable folder at the name
    // is refused as well.
    ASSERT_EQ(chmod(QFile::encodeName(name).constData(), 0777), 0);
    EXPECT_TRUE(PrivateFolder::userTemp().isEmpty());
}
