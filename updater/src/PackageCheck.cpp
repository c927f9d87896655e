/*
 * Decides whether an update package may be installed, and makes the private copy of it that
 * actually runs. admissible needs a Signed verdict from the seal and a version above the one in
 * the local client configuration; matches adds a digest check of the file itself.
 * PrivatePackageCopy::make repeats the admission, then copies the package into a fresh folder made
 * from the template while hashing it, so the file that runs is exactly the one whose SHA-256 was
 * compared. discard removes a package together with any partial download of it.
 */
#include "PackageCheck.h"

#include "ClientConfig.h"
#include "UpdatePackage.h"
#include "details/UpdaterLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// Copying reads 256 KiB at a time, so a package of any size needs only one chunk of memory.
constexpr qint64 kChunk = 256 * 1024;

} // namespace

namespace PackageCheck {

bool isNewerThanInstalled(const PackageSeal& seal)
{
    ClientConfigInfo installed;
    loadClientConfig(installed);
    // Strictly greater: an announcement of the installed version itself is refused as well as
    // older ones.
    return seal.version > installed.version;
}

bool admissible(const PackageSeal& seal)
{
    const PackageSeal::Verdict verdict = seal.verdict();
    if (verdict != PackageSeal::Verdict::Signed) {
        qCDebug(lcUpdater).noquote() << "the package is refused:" << PackageSeal::explain(verdict);
        return false;
    }
    if (!isNewerThanInstalled(seal)) {
        qCDebug(lcUpdater) << "the package's version" << seal.version << "is not above the installed one";
        return false;
    }
    return true;
}

bool matches(const QString& path, const PackageSeal& seal)
{
    // The digest is only computed once the seal is admissible, because && stops at the first
    // false.
    return admissible(seal) && UpdatePackage::holdsDigest(path, seal.digest);
}

void discard(const QString& path)
{
    // Both the finished file and the partial download go, so neither is picked up again later.
    QFile::remove(path);
    UpdatePackage::removePartialDownload(path);
}

} // namespace PackageCheck

PrivatePackageCopy::PrivatePackageCopy(const QString& folderTemplate)
    : m_folder(folderTemplate)
{
}

std::unique_ptr<PrivatePackageCopy> PrivatePackageCopy::make(const QString& package, const PackageSeal& seal,
                                                             const QString& folderTemplate)
{
    if (!PackageCheck::admissible(seal))
        return nullptr;
    QFile source(package);
    if (!source.open(QIODevice::ReadOnly)) {
        qCDebug(lcUpdater) << "cannot read the package" << package;
        return nullptr;
    }
    std::unique_ptr<PrivatePackageCopy> copy(new PrivatePackageCopy(folderTemplate));
    // On this and every later failure the unique_ptr drops the copy, so a half-made copy never
    // reaches the caller.
    if (!copy->m_folder.isValid()) {
        qCDebug(lcUpdater) << "cannot make a private folder for the package:" << copy->m_folder.errorString();
        return nullptr;
    }
    const QString program = copy->m_folder.filePath(QFileInfo(package).fileName());
    QFile target(program);
    // NewOnly fails if a file of that name already exists, so the copy is never written into a
    // file made by someone else.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qCDebug(lcUpdater) << "cannot write the package copy" << program;
        return nullptr;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        // An empty read before atEnd is a read error, and a short write means the disk took fewer
        // bytes than were read.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            qCDebug(lcUpdater) << "copying the package failed" << package;
            return nullptr;
        }
        hash.addData(chunk);
    }
    // The hash covers exactly the bytes written to the copy, so a later change to the source
    // cannot alter what runs.
    if (!target.flush() || hash.result() != seal.digest) {
        qCDebug(lcUpdater) << "the package does not match its digest" << package;
        return nullptr;
    }
    target.close();
    // Only read and execute for the owner remain; the copy carries no write permission.
    if (!target.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner)) {
        qCDebug(lcUpdater) << "cannot make the package copy executable" << program;
        return nullptr;
    }
    copy->m_program = program;
    return copy;
}
