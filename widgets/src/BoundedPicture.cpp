#include "BoundedPicture.h"

#include "details/PictureSource.h"
#include "details/PicturesLog.h"

#include <QByteArray>
#include <QFile>
#include <QImageReader>

Q_LOGGING_CATEGORY(lcPictures, "kx.widgets.pictures")

namespace {

// The format of a picture from its first bytes; empty for none that is read.
QByteArray readFormat(const QByteArray& start)
{
    if (start.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return QByteArrayLiteral("png");
    if (start.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (start.startsWith("GIF87a") || start.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (start.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    return QByteArray();
}

// The size a GIF's first frame is decoded at: its reader declares the frame's
// size, but draws the frame on the whole screen the file declares (its
// "logical screen", its bytes 6 to 9), which may be far larger.
QSize gifDrawnSize(const QByteArray& start, const QSize& declared)
{
    if (start.size() < 10)
        return declared;
    const auto* bytes = reinterpret_cast<const uchar*>(start.constData());
    const QSize screen(bytes[6] | bytes[7] << 8, bytes[8] | bytes[9] << 8);
    return declared.expandedTo(screen);
}

bool isBeyondLimits(const QSize& size)
{
    return size.width() > kBoundedPictureMaxSide || size.height() > kBoundedPictureMaxSide
           || qint64(size.width()) * size.height() > kBoundedPictureMaxPixels;
}

} // namespace

QSize boundedPictureScale(const QSize& fullSize, const QSize& shown, Qt::AspectRatioMode mode)
{
    if (shown.isEmpty() || fullSize.isEmpty())
        return fullSize;
    const QSize scaled = fullSize.scaled(shown, mode);
    if (scaled.width() >= fullSize.width() || scaled.height() >= fullSize.height())
        return fullSize;
    return scaled.expandedTo(QSize(1, 1));
}

BoundedPicture decodeBoundedPicture(QIODevice* device, const QSize& shown, Qt::AspectRatioMode mode,
                                    const std::function<bool()>& stopped)
{
    BoundedPicture picture;
    // The reader of the format the first bytes show, and no other: one chosen
    // by a name or a guess could read a format that declares no size.
    const QByteArray start = device->peek(10);
    const QByteArray format = readFormat(start);
    if (format.isEmpty())
        return picture;
    PictureSource source(device, format == "jpeg" ? kBoundedPictureMaxScans : 0, stopped);
    QImageReader reader(&source, format);
    reader.setAutoDetectImageFormat(false);
    QSize fullSize = reader.size();
    if (fullSize.isEmpty())
        return picture;
    if (format == "gif")
        fullSize = gifDrawnSize(start, fullSize);
    picture.fullSize = fullSize;
    if (isBeyondLimits(fullSize)) {
        qCInfo(lcPictures) << "refused a picture of" << fullSize.width() << "x" << fullSize.height() << "pixels";
        picture.outcome = BoundedPicture::TooLarge;
        return picture;
    }
    const QSize decoded = boundedPictureScale(fullSize, shown, mode);
    if (decoded != fullSize)
        reader.setScaledSize(decoded);
    picture.image = reader.read();
    if (source.wasStopped()) {
        picture.image = QImage();
    } else if (source.hadTooManyScans()) {
        qCInfo(lcPictures) << "refused a JPEG of more than" << kBoundedPictureMaxScans << "scans";
        picture.image = QImage();
        picture.outcome = BoundedPicture::TooManyScans;
    } else if (!picture.image.isNull()) {
        picture.outcome = BoundedPicture::Decoded;
    }
    return picture;
}

BoundedPicture decodeBoundedPictureFile(const QString& path, const QSize& shown, Qt::AspectRatioMode mode,
                                        const std::function<bool()>& stopped)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BoundedPicture();
    return decodeBoundedPicture(&file, shown, mode, stopped);
}
