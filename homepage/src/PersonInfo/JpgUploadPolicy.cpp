#include "PersonInfo/JpgUploadPolicy.h"

#include "details/HomePageLog.h"
#include "PrivateFolder.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The file name up to its last ".", or the whole name when it has none.
QString baseName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

JpgUploadPolicy::JpgUploadPolicy() = default;
JpgUploadPolicy::~JpgUploadPolicy() = default;

QString JpgUploadPolicy::uploadPath()
{
    m_tempPath.clear();
    const QString base = baseName(path);
    if (!m_folder) {
        const QString userTemp = PrivateFolder::userTemp();
        if (userTemp.isEmpty()) {
            qCDebug(lcHomePage) << "no private temporary folder for the avatar copy";
            return QString();
        }
        // QTemporaryDir makes the folder for its owner only.
        auto folder = std::make_unique<QTemporaryDir>(userTemp + QStringLiteral("/avatar-XXXXXX"));
        if (!folder->isValid()) {
            qCDebug(lcHomePage) << "cannot make a folder for the avatar copy:" << folder->errorString();
            return QString();
        }
        m_folder = std::move(folder);
    }
    // No dot before ".png": the key takes the copy's whole suffix.
    QString plainBase = base;
    plainBase.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString target = m_folder->filePath(plainBase + QStringLiteral(".png"));
    if (QFile::exists(target))
        QFile::remove(target);
    if (!QFile::copy(path, target)) {
        qCDebug(lcHomePage) << "cannot copy the picture for the avatar upload";
        return QString();
    }
    m_tempPath = target;
    return m_tempPath;
}

void JpgUploadPolicy::cleanUp()
{
    m_folder.reset();
    m_tempPath.clear();
}
