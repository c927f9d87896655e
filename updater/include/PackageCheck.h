#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Checking an installer package against the SHA-256 digest that the server
// configuration announces with it.
namespace PackageCheck {

// True when the file at path can be read and hashes to digest (32 bytes).
bool matches(const QString& path, const QByteArray& digest);

// Removes the package and what a download of it left behind.
void discard(const QString& path);

} // namespace PackageCheck

// The copy of a package that actually runs. The bytes are hashed while they
// are copied into a fresh folder only the user may enter, so the bytes that
// run are the bytes that were checked, whatever happens to the package file
// meanwhile. Only a matching copy is kept, and it is made executable for its
// owner only. The folder goes with the object.
class PrivatePackageCopy
{
public:
    // folderTemplate as for QTemporaryDir ("…/installer-XXXXXX"). Null when the
    // package cannot be read or copied, or its bytes do not match digest.
    static std::unique_ptr<PrivatePackageCopy> make(const QString& package, const QByteArray& digest,
                                                    const QString& folderTemplate);

    QString program() const { return m_program; }

private:
    explicit PrivatePackageCopy(const QString& folderTemplate);

    QTemporaryDir m_folder;
    QString m_program;
};
