// Draws the pictures of the attachment tiles into the folder given as the
// only argument: the file-type icons (plain and outline forms), the thumbnail
// placeholder, the default avatar and the avatar mask.
//
//   QT_QPA_PLATFORM=offscreen draw_tile_pictures attachtiles/resources/images
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstdio>

namespace {

struct FileType
{
    const char* name;
    const char* label;
    QColor colour;
};

// A sheet with a folded corner, a coloured band and the type's label.
QPixmap fileIcon(const FileType& type, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = side * 0.12;
    const QRectF sheet(margin, side * 0.04, side - 2 * margin, side * 0.92);
    const qreal fold = sheet.width() * 0.28;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(0xc8, 0xcd, 0xd3), qMax(1.0, side / 50.0)));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    painter.setBrush(QColor(0xe6, 0xe9, 0xed));
    painter.drawPath(corner);

    const QRectF band(sheet.left() - margin * 0.5, sheet.top() + sheet.height() * 0.52, sheet.width() * 0.86,
                      sheet.height() * 0.26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(type.colour);
    painter.drawRoundedRect(band, side / 25.0, side / 25.0);
    QFont font(QStringLiteral("Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(6, int(band.height() * 0.62)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, QString::fromLatin1(type.label));

    painter.setPen(QPen(QColor(0xd5, 0xd9, 0xde), qMax(1.0, side / 40.0)));
    for (int line = 0; line < 3; ++line) {
        const qreal y = sheet.top() + sheet.height() * (0.2 + 0.09 * line);
        painter.drawLine(QPointF(sheet.left() + sheet.width() * 0.14, y),
                         QPointF(sheet.right() - sheet.width() * (line == 0 ? 0.42 : 0.14), y));
    }
    return pixmap;
}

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

// Black where the avatar shows: a circle.
QPixmap avatarMask(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRect(0, 0, side - 1, side - 1));
    return pixmap;
}

bool save(const QPixmap& pixmap, const QDir& folder, const QString& name)
{
    if (pixmap.save(folder.filePath(name), "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_tile_pictures <folder>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("filetypes")))
        return 1;
    QDir types(folder.filePath(QStringLiteral("filetypes")));

    const FileType fileTypes[] = {
        {"bmp", "BMP", QColor(0x8e, 0x5e, 0xc9)}, {"doc", "DOC", QColor(0x2f, 0x6f, 0xd6)},
        {"xls", "XLS", QColor(0x21, 0x9a, 0x52)}, {"dwg", "DWG", QColor(0xd8, 0x4a, 0x3a)},
        {"gif", "GIF", QColor(0xe0, 0x8a, 0x1e)}, {"jpg", "JPG", QColor(0x1f, 0xa3, 0xa8)},
        {"pdf", "PDF", QColor(0xd9, 0x30, 0x25)}, {"png", "PNG", QColor(0x2b, 0x8c, 0xc4)},
        {"rar", "RAR", QColor(0x7a, 0x55, 0x3c)}, {"txt", "TXT", QColor(0x6b, 0x77, 0x85)},
        {"zip", "ZIP", QColor(0xb5, 0x8b, 0x1b)}, {"file", "FILE", QColor(0x90, 0x9a, 0xa6)},
    };
    bool ok = true;
    for (const FileType& type : fileTypes) {
        const QString name = QString::fromLatin1(type.name);
        ok = save(fileIcon(type, 32), types, name + QStringLiteral(".png")) && ok;
        ok = save(fileIcon(type, 100), types, name + QStringLiteral("_Shape.png")) && ok;
    }
    ok = save(thumbnailPlaceholder(100), folder, QStringLiteral("thumb.png")) && ok;
    ok = save(defaultAvatar(70), folder, QStringLiteral("default_header.png")) && ok;
    ok = save(avatarMask(70), folder, QStringLiteral("picture_mask.png")) && ok;
    return ok ? 0 : 1;
}
