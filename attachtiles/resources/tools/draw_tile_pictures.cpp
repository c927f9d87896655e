// Draws the pictures of the attachment tiles into the folder given as the
// only argument: the thumbnail placeholder, the default avatar and the avatar
// mask, each also as name@2x.png, twice as large, for screens scaled by two.
// (The file-type icons are the cloud file browser's.)
//
//   QT_QPA_PLATFORM=offscreen draw_tile_pictures attachtiles/resources/images
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstdio>
#include <functional>

namespace {

// A landscape in a frame: the picture shown until a thumbnail has arrived.
QPixmap thumbnailPlaceholder(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(0xf0, 0xf2, 0xf5));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd0, 0xd5, 0xdb), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, 1, side - 2, side - 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf5, 0xb9, 0x42));
    painter.drawEllipse(QPointF(side * 0.68, side * 0.32), side * 0.09, side * 0.09);
    QPainterPath hills;
    hills.moveTo(side * 0.12, side * 0.8);
    hills.lineTo(side * 0.38, side * 0.42);
    hills.lineTo(side * 0.56, side * 0.66);
    hills.lineTo(side * 0.68, side * 0.54);
    hills.lineTo(side * 0.88, side * 0.8);
    hills.closeSubpath();
    painter.setBrush(QColor(0xa9, 0xb4, 0xc2));
    painter.drawPath(hills);
    return pixmap;
}

// A head and shoulders on a soft blue ground.
QPixmap defaultAvatar(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(0xdd, 0xe8, 0xf3));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x9f, 0xb6, 0xcd));
    painter.drawEllipse(QPointF(side / 2.0, side * 0.4), side * 0.18, side * 0.18);
    painter.drawEllipse(QRectF(side * 0.18, side * 0.64, side * 0.64, side * 0.6));
    return pixmap;
}

// Black where the avatar shows: a disc, with a rim of greys where it covers a
// pixel in part.
QPixmap avatarMask(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(0, 0, side, side));
    return pixmap;
}

bool saveOne(const QPixmap& pixmap, const QDir& folder, const QString& name)
{
    if (pixmap.save(folder.filePath(name), "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
    return false;
}

// The picture of the given side as name.png and, drawn twice as large for
// screens scaled by two, as name@2x.png.
bool save(const std::function<QPixmap(int)>& draw, int side, const QDir& folder, const QString& name)
{
    QString twice = name;
    twice.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    const bool ok = saveOne(draw(side), folder, name);
    return saveOne(draw(side * 2), folder, twice) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_tile_pictures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = save(thumbnailPlaceholder, 100, folder, QStringLiteral("thumb.png"));
    ok = save(defaultAvatar, 70, folder, QStringLiteral("default_header.png")) && ok;
    ok = save(avatarMask, 70, folder, QStringLiteral("picture_mask.png")) && ok;
    return ok ? 0 : 1;
}
