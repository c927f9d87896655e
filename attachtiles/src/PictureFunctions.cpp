#include "PictureFunctions.h"

#include "BoundedPicture.h"
#include "BoundedPictureLater.h"
#include "FileTypeIconTable.h"
#include "PictureLabel.h"
#include "ProgramFolder.h"
#include "ScreenPictures.h"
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

namespace {

// The outline icon of the file's type.
QPixmap fileTypeIcon(const QString& path)
{
    return loadPicture(fileTypeIconTable::instance().iconPath(path + QStringLiteral("_Shape")), "png");
}

} // namespace

QSize setFilePixmap(QLabel* label, const QString& path)
{
    QPixmap pixmap;
    if (pictureFileType(path) == PictureFileKind) {
        QString format;
        PictureLabel::ImageFormate(path, format);
        const QByteArray formatName = format.toLatin1();
        pixmap = loadPicture(path, formatName.isEmpty() ? nullptr : formatName.constData());
    } else {
        pixmap = fileTypeIcon(path);
    }
    label->setPixmap(pixmap);
    return shownSize(pixmap);
}

void setTilePixmap(QLabel* label, const QString& path, int side)
{
    // A later call for the label wins over one still decoding.
    stopBoundedPicturesLater(label);
    if (pictureFileType(path) != PictureFileKind) {
        setFilePixmap(label, path);
        return;
    }
    const qreal scale = label->devicePixelRatioF();
    const int pixels = qCeil(side * scale);
    decodeBoundedPictureLater(path, QSize(pixels, pixels), Qt::KeepAspectRatioByExpanding, label,
                              [label, path, pixels, scale](const BoundedPicture& picture) {
                                  if (!picture.isDecoded()) {
                                      // Its type's icon, as any other file's.
                                      label->setPixmap(fileTypeIcon(path));
                                      return;
                                  }
                                  const QImage& image = picture.image;
                                  const int cut = qMin(image.width(), image.height());
                                  const QImage middle = image.copy((image.width() - cut) / 2,
                                                                   (image.height() - cut) / 2, cut, cut);
                                  QPixmap tile = QPixmap::fromImage(middle.scaled(
                                      pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                                  tile.setDevicePixelRatio(scale);
                                  label->setPixmap(tile);
                              });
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
