#include "details/ObjectKeys.h"

#include "ICloudDocService.h"

#include "FolderNames.h"
#include "ProgramFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace {

// The keys of recently hashed files, so that an upload and the registration
// that follows it read the file once. A file that changes gets a new entry.
class ContentKeyCache
{
public:
    static ContentKeyCache& instance()
    {
        static ContentKeyCache cache;
        return cache;
    }

    QString find(const QString& signature)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_keys.value(signature);
    }

    void insert(const QString& signature, const QString& key)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_keys.size() >= kCapacity)
            m_keys.clear();
        m_keys.insert(signature, key);
    }

private:
    static constexpr int kCapacity = 256;
    std::mutex m_lock;
    QHash<QString, QString> m_keys;
};

QString fileSignature(const QFileInfo& info)
{
    return QStringLiteral("%1\n%2\n%3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QByteArray md5OfContent(const QString& path, bool& ok)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return hash.result();
}

const QString kFileKeyPrefix = QStringLiteral("file/");
// MD5 in hexadecimal.
constexpr int kFileKeyDigestLength = 32;
// The longest file name the system takes, in bytes; a key's tail is part of one.
constexpr int kFileNameBytesLimit = 255;

bool isLowerHex(const QStringRef& text)
{
    for (const QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// Not empty, short enough, and neither a "/" nor a control character.
bool canEndFileName(const QString& text)
{
    if (text.isEmpty() || text.toUtf8().size() > kFileNameBytesLimit)
        return false;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

QString objectKeyTail(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return fileName.right(fileName.length() - dot);
}

bool isFileObjectKey(const QString& key)
{
    if (!key.startsWith(kFileKeyPrefix))
        return false;
    const QStringRef digest = key.midRef(kFileKeyPrefix.size(), kFileKeyDigestLength);
    const QString tail = key.mid(kFileKeyPrefix.size() + kFileKeyDigestLength);
    return digest.size() == kFileKeyDigestLength && isLowerHex(digest) && canEndFileName(tail)
        && objectKeyTail(tail) == tail;
}

QString fileObjectKey(const QString& localPath)
{
    const QFileInfo info(localPath);
    if (!info.isFile())
        return QString();
    const QString signature = fileSignature(info);
    QString key = ContentKeyCache::instance().find(signature);
    if (!key.isEmpty())
        return key;
    bool ok = false;
    const QByteArray digest = md5OfContent(localPath, ok);
    if (!ok)
        return QString();
    key = kFileKeyPrefix + QString::fromLatin1(digest.toHex()) + objectKeyTail(info.fileName());
    // A file changed while it was read gets no entry.
    if (fileSignature(QFileInfo(localPath)) == signature)
        ContentKeyCache::instance().insert(signature, key);
    return key;
}

QString avatarNameHash(const QString& userId, const QString& salt)
{
    const QByteArray digest = QCryptographicHash::hash(userId.toUtf8() + salt.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

QString avatarObjectKey(const QString& userId, const QString& localPath, const QString& salt)
{
    return QStringLiteral("head/") + avatarNameHash(userId, salt) + QLatin1Char('.')
        + QFileInfo(localPath).completeSuffix();
}

QString avatarCachePath(const QString& userId)
{
    if (!ProgramFolder::isSingleFolderName(userId))
        return QString();
    return QStringLiteral("%1/UserData/header/%2.png").arg(ProgramFolder::path(), userId);
}
