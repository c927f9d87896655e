/*
 * Mirrors the store's maps in files: load fills the object and upload maps from the folder, and
 * the write and remove calls keep single entries in step afterwards. Object files are named by a
 * hash of the key, with the key itself in a side file. Each upload is a folder that holds its key
 * and one file per part number.
 */
#include "details/StoreFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace fake {

namespace {

bool writeWhole(const QString& path, const QByteArray& content)
{
    // QSaveFile writes to a temporary file and only commit replaces the target, so a failed write
    // leaves any earlier file as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

bool readWhole(const QString& path, QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = file.readAll();
    return true;
}

// Upload ids are the store's own: hexadecimal digits.
bool isUploadId(const QString& name)
{
    // Only digits and upper-case A to F count; any other folder under uploads is skipped, not
    // treated as an error.
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!c.isDigit() && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    return true;
}

} // namespace

StoreFolder::StoreFolder(const QString& path)
    : m_path(path)
{
}

bool StoreFolder::load(QMap<QByteArray, QByteArray>& objects, QMap<QByteArray, Upload>& uploads) const
{
    const QDir root(m_path);
    if (!root.mkpath(QStringLiteral("objects")) || !root.mkpath(QStringLiteral("uploads")))
        return false;
    const QDir objectDir(root.filePath(QStringLiteral("objects")));
    // Only ".key" files are listed, so a data file without its key file is never loaded;
    // chopped(4) strips ".key" to name the data file.
    for (const QString& name : objectDir.entryList({QStringLiteral("*.key")}, QDir::Files)) {
        QByteArray key, content;
        const QString data = objectDir.filePath(name.chopped(4));
        // The first unreadable file makes the whole load fail; entries read before it stay in the
        // maps.
        if (!readWhole(objectDir.filePath(name), key) || !readWhole(data, content))
            return false;
        objects.insert(key, content);
    }
    const QDir uploadDir(root.filePath(QStringLiteral("uploads")));
    for (const QString& id : uploadDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isUploadId(id))
            continue;
        const QDir folder(uploadDir.filePath(id));
        Upload upload;
        if (!readWhole(folder.filePath(QStringLiteral("key")), upload.key))
            return false;
        for (const QString& name : folder.entryList(QDir::Files)) {
            bool ok = false;
            // The "key" file and any other name that is not a number are skipped; every other file
            // becomes a part under its number.
            const int number = name.toInt(&ok);
            QByteArray data;
            if (!ok)
                continue;
            if (!readWhole(folder.filePath(name), data))
                return false;
            upload.parts.insert(number, data);
        }
        uploads.insert(id.toLatin1(), upload);
    }
    return true;
}

bool StoreFolder::writeObject(const QByteArray& key, const QByteArray& content) const
{
    const QString file = objectFile(key);
    // The data goes first and the key file last, so a key that load finds has its data beside it.
    return writeWhole(file, content) && writeWhole(file + QStringLiteral(".key"), key);
}

bool StoreFolder::writeUpload(const QByteArray& uploadId, const QByteArray& key) const
{
    const QString folder = uploadFolder(uploadId);
    return QDir().mkpath(folder) && writeWhole(folder + QStringLiteral("/key"), key);
}

bool StoreFolder::writePart(const QByteArray& uploadId, int partNumber, const QByteArray& data) const
{
    return writeWhole(uploadFolder(uploadId) + QLatin1Char('/') + QString::number(partNumber), data);
}

void StoreFolder::removePart(const QByteArray& uploadId, int partNumber) const
{
    // Failures are ignored; a file that is already gone counts as a removed part.
    QFile::remove(uploadFolder(uploadId) + QLatin1Char('/') + QString::number(partNumber));
}

void StoreFolder::removeUpload(const QByteArray& uploadId) const
{
    QDir(uploadFolder(uploadId)).removeRecursively();
}

QString StoreFolder::objectFile(const QByteArray& key) const
{
    // Hashing gives a flat file name even when the key holds slashes or characters a file name
    // cannot take.
    return m_path + QStringLiteral("/objects/")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

QString StoreFolder::uploadFolder(const QByteArray& uploadId) const
{
    return m_path + QStringLiteral("/uploads/") + QString::fromLatin1(uploadId);
}

} // namespace fake
