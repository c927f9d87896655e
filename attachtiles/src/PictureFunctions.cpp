#include "PictureFunctions.h"

#include "BoundedPictureLater.h"
#include "FileTypeIconTable.h"
#include "ProgramFolder.h"
#include "details/SoftMask.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QtMath>

int pictureFileType(const QString& path)
{
    static const QSet<QString> pictures{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp"),
                                        QStringLiteral("jpeg")};
    return pictures.contains(QFileInfo(path).suffix()) ? PictureFileKind : OtherFileKind;
}

QString typeIconPicture(const QString& path)
{
    return fileTypeIconTable::instance().iconPath(path + QStringLiteral("_Shape"));
}

QSize setFilePixmap(QLabel* label, const QString& path)
{
    return showPictureFile(label, pictureFileType(path) == PictureFileKind ? path : typeIconPicture(path));
}

void setAvatarPixmap(QLabel* label, const QString& path)
{
    const bool there = !path.isEmpty() && QFile::exists(path);
    // Another file's picture never stands for this one's while it comes.
    if (!there || shownPictureFile(label) != path)
        showPictureFile(label, QStringLiteral(":/icon/resources/images/default_header.png"));
    if (there)
        showPictureFile(label, path);
}

void setTilePixmap(QLabel* label, const QString& path, int side, BoundedPictureDone ended)
{
    if (pictureFileType(path) != PictureFileKind) {
        setFilePixmap(label, path);
        return;
    }
    // A later call for the label wins over one still decoding.
    stopBoundedPicturesLater(label);
    const qreal scale = label->devicePixelRatioF();
    const int pixels = qCeil(side * scale);
    // Decoded stretched to the tile: only a side shorter than the tile's
    // comes at its own length, to be stretched here.
    showBoundedPictureLater(
        label, path, QSize(side, side),
        [label, path, pixels, scale, ended = std::move(ended)](const BoundedPicture& picture) {
            if (picture.isDecoded()) {
                QPixmap tile = QPixmap::fromImage(
                    picture.image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                tile.setDevicePixelRatio(scale);
                label->setPixmap(tile);
            } else {
                // Its type's icon, as any other file's.
                showPictureFile(label, typeIconPicture(path));
            }
            if (ended)
                ended(picture);
        },
        Qt::IgnoreAspectRatio);
}

bool setWidgetMask(QWidget* widget, QSize size, const QString& maskFile)
{
    if (!QFile::exists(maskFile))
        return false;
    // Shaped by the effect, not by the widget's own mask, which has hard
    // edges: a round avatar would show every step of its rim, and more so on
    // a scaled screen. The widget's mask reaches a little beyond what shows,
    // so presses where nothing shows go to what lies below.
    auto* shape = new SoftMask(maskFile, size, widget);
    widget->setMask(shape->reach());
    widget->setGraphicsEffect(shape);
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
