#include "PictureFunctions.h"

#include "FileTypeIconTable.h"
#include "PictureLabel.h"
#include "ProgramFolder.h"

#include <QBitmap>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSet>

int pictureFileType(const QString& path)
{
    static const QSet<QString> pictures{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp"),
                                        QStringLiteral("jpeg")};
    return pictures.contains(QFileInfo(path).suffix()) ? PictureFileKind : OtherFileKind;
}

QSize setFilePixmap(QLabel* label, const QString& path)
{
    QString file;
    QString format;
    if (pictureFileType(path) == PictureFileKind) {
        file = path;
        PictureLabel::ImageFormate(path, format);
    } else {
        file = fileTypeIconTable::instance().iconPath(path + QStringLiteral("_Shape"));
        format = QStringLiteral("png");
    }
    const QByteArray formatName = format.toLatin1();
    QPixmap pixmap;
    pixmap.load(file, formatName.isEmpty() ? nullptr : formatName.constData());
    label->setPixmap(pixmap);
    return pixmap.size();
}

bool setWidgetMask(QWidget* widget, QSize size, const QString& maskFile)
{
    if (!QFile::exists(maskFile))
        return false;
    const QBitmap mask(maskFile);
    widget->setMask(mask.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return true;
}

bool isAvatarUserId(const QString& uin)
{
    if (uin.isEmpty())
        return false;
    for (const QChar c : uin) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString avatarFilePath(const QString& uin)
{
    if (!isAvatarUserId(uin))
        return QString();
    return QStringLiteral("%1/UserData/header/%2.png").arg(ProgramFolder::path(), uin);
}
