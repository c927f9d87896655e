// Draws the cloud file browser's pictures into a folder:
//
//     cmake --build build --target clouddocview_draw_icons
//     QT_QPA_PLATFORM=offscreen build/bin/clouddocview_draw_icons clouddocview/resources/images
//
// Run it again after changing a colour or a shape, and commit the pictures.
// Each is written twice: name.png, and name@2x.png drawn twice as large for
// screens scaled by two.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// kBlue is used for the sort arrows, the hovered refresh, the checked view buttons and the folder
// front; kInk is the grey of the plain button pictures.
const QColor kBlue(0x00, 0x94, 0xf1);
const QColor kInk(0x5b, 0x6b, 0x7b);

// main() sets it once from the command line before any picture is saved; every output path is
// built on it.
QString g_folder;

bool saveAtScale(const QString& name, const QSize& size, int scale, const std::function<void(QPainter&)>& draw)
{
    // The image is size times scale pixels and the painter is scaled by the same factor, so each
    // draw function works in 1x units; a 16x16 picture at scale 2 becomes 32x32 pixels drawn with
    // the same numbers.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        draw(painter);
    }
    const QString path = g_folder + QLatin1Char('/') + name;
    // Qt picks the image format from the file's suffix.
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The picture as name.png and, twice as large, as name@2x.png.
bool save(const QString& name, const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QString twice = name;
    twice.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    // Both scales are tried even when the first fails, and the result is false if either write
    // failed.
    const bool ok = saveAtScale(name, size, 1, draw);
    return saveAtScale(twice, size, 2, draw) && ok;
}

QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

QPen roundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page with a folded corner and a coloured band with the type's name.
void drawDocument(QPainter& p, const QSize& size, const QColor& colour, const QString& label)
{
    const qreal w = size.width(), h = size.height();
    // Margins are fractions of the size, so one shape serves both the 30- and the 66-pixel
    // pictures; at 30 the page spans 4.8 to 25.2 across, and the fold is 6.6.
    const qreal left = w * 0.16, right = w * 0.84, top = h * 0.06, bottom = h * 0.94;
    const qreal fold = w * 0.22;
    QPainterPath page;
    // Three corners are rounded with quadratic curves of 1.5 units; the top right is cut
    // diagonally by the fold.
    page.moveTo(left, top + 1.5);
    page.quadTo(left, top, left + 1.5, top);
    page.lineTo(right - fold, top);
    page.lineTo(right, top + fold);
    page.lineTo(right, bottom - 1.5);
    page.quadTo(right, bottom, right - 1.5, bottom);
    page.lineTo(left + 1.5, bottom);
    page.quadTo(left, bottom, left, bottom - 1.5);
    page.closeSubpath();
    // The outline is a little darker than the type colour and never thinner than one unit: w/40 is
    // 0.75 at 30, raised to 1, and 1.65 at 66.
    p.setPen(QPen(colour.darker(115), qMax<qreal>(1.0, w / 40)));
    p.setBrush(Qt::white);
    p.drawPath(page);

    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(colour.lighter(160));
    p.drawPath(corner);

    // Lines of text on the page.
    p.setPen(QPen(QColor(0xd5, 0xdb, 0xe1), qMax<qreal>(1.0, h / 30)));
    for (int i = 0; i < 3; ++i) {
        // Three grey lines start below the fold, 9% of the height apart, and the third one is
        // shorter.
        const qreal y = top + fold + h * 0.10 + i * h * 0.09;
        p.drawLine(QPointF(left + w * 0.12, y), QPointF(right - w * (i == 2 ? 0.30 : 0.12), y));
    }

    // The band runs from 6% to 78% of the width, so it reaches past the page's left edge at 16%.
    const QRectF band(w * 0.06, h * 0.58, w * 0.72, h * 0.26);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(band, h * 0.04, h * 0.04);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Labels of four letters, such as FILE, get the smaller size: 0.15 of the height instead of
    // 0.18, which is 4 pixels instead of 5 at 30.
    font.setPixelSize(int(h * (label.size() > 3 ? 0.15 : 0.18)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, label);
}

void drawArrow(QPainter& p, const QColor& colour, bool up)
{
    // Drawn on a 16-unit grid: an arrow pointing up or down, above a tray open at the top, drawn
    // the same in both cases.
    p.setPen(roundPen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    if (up) {
        p.drawLine(QPointF(8, 2.5), QPointF(8, 11));
        p.drawPolyline(poly({QPointF(4.5, 6), QPointF(8, 2.5), QPointF(11.5, 6)}));
    } else {
        p.drawLine(QPointF(8, 2), QPointF(8, 10.5));
        p.drawPolyline(poly({QPointF(4.5, 7), QPointF(8, 10.5), QPointF(11.5, 7)}));
    }
    p.drawPolyline(poly({QPointF(2.5, 11), QPointF(2.5, 13.5), QPointF(13.5, 13.5), QPointF(13.5, 11)}));
}

void drawRefresh(QPainter& p, const QColor& colour)
{
    p.setPen(roundPen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(3, 3, 12, 12);
    // Qt measures angles in sixteenths of a degree: the arc starts at 60 degrees and runs 290,
    // which leaves a 70-degree gap at the upper right beside the filled arrowhead.
    p.drawArc(circle, 60 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(poly({QPointF(10.2, 0.8), QPointF(15.2, 3.6), QPointF(10.6, 6.8)}));
}

void drawTableView(QPainter& p, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Three rows, five units apart, each of them a small square and a wide bar.
    for (int i = 0; i < 3; ++i) {
        p.drawRoundedRect(QRectF(2, 3 + i * 5, 3, 3), 0.8, 0.8);
        p.drawRoundedRect(QRectF(7, 3 + i * 5, 9, 3), 0.8, 0.8);
    }
}

void drawListView(QPainter& p, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A 2x2 grid of 6-unit squares placed 8 units apart.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            p.drawRoundedRect(QRectF(2 + column * 8, 2 + row * 8, 6, 6), 1.2, 1.2);
}

void drawEmptyFolder(QPainter& p)
{
    // A cloud behind an open folder.
    QPainterPath cloud;
    // Winding fill merges the overlapping ellipses and the rounded rectangle into one area, and
    // simplified() turns that area into a single outline.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(38, 18, 56, 44));
    cloud.addEllipse(QRectF(72, 6, 62, 58));
    cloud.addEllipse(QRectF(112, 24, 44, 38));
    cloud.addRoundedRect(QRectF(38, 40, 118, 24), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xea, 0xf5, 0xfe));
    p.drawPath(cloud.simplified());

    QPainterPath back;
    back.moveTo(44, 48);
    back.lineTo(80, 48);
    back.lineTo(88, 56);
    back.lineTo(150, 56);
    back.lineTo(150, 120);
    back.lineTo(44, 120);
    back.closeSubpath();
    p.setBrush(QColor(0x7f, 0xc4, 0xf8));
    p.drawPath(back);
    // A white sheet shows between the back and the front of the folder.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(56, 62, 82, 50), 3, 3);
    // The front is a trapezoid, wider at the top, drawn over the back and the sheet, with a white
    // upward arrow on it.
    QPainterPath front;
    front.moveTo(40, 76);
    front.lineTo(154, 76);
    front.lineTo(146, 124);
    front.lineTo(48, 124);
    front.closeSubpath();
    p.setBrush(kBlue);
    p.drawPath(front);
    p.setPen(roundPen(Qt::white, 4));
    p.drawLine(QPointF(97, 112), QPointF(97, 90));
    p.drawPolyline(poly({QPointF(88, 98), QPointF(97, 89), QPointF(106, 98)}));
}

void drawError(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xed, 0x14, 0x14));
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setPen(roundPen(Qt::white, 1.8));
    // With the 1.8-unit round pen the point becomes a dot under the stroke, which together form an
    // exclamation mark.
    p.drawLine(QPointF(7, 3.6), QPointF(7, 8));
    p.drawPoint(QPointF(7, 10.6));
}

} // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication must exist before fonts are used to draw text; the offscreen platform in
    // the usage note lets the tool run without a display.
    QGuiApplication app(argc, argv);
    // The tool needs exactly one argument, the output folder; anything else exits with 2, which
    // differs from the 1 returned for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Missing folders along the path are created; if that fails, it shows up later as failed
    // saves.
    QDir().mkpath(g_folder);

    bool ok = true;
    // Every save is attempted even after a failure, so one bad write still leaves the others
    // written and the exit status at 1.
    ok &= save(QStringLiteral("upload.png"), {16, 16}, [](QPainter& p) { drawArrow(p, Qt::white, true); });
    ok &= save(QStringLiteral("download_file.png"), {16, 16}, [](QPainter& p) { drawArrow(p, kInk, false); });
    ok &= save(QStringLiteral("delete_file.png"), {16, 16}, [](QPainter& p) {
        p.setPen(roundPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
        p.drawPolyline(poly({QPointF(6, 4), QPointF(6, 2), QPointF(10, 2), QPointF(10, 4)}));
        p.drawPolyline(poly({QPointF(4, 4), QPointF(4.8, 14), QPointF(11.2, 14), QPointF(12, 4)}));
        p.drawLine(QPointF(6.8, 7), QPointF(6.8, 11.5));
        p.drawLine(QPointF(9.2, 7), QPointF(9.2, 11.5));
    });
    ok &= save(QStringLiteral("sort_up.png"), {9, 6}, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(poly({QPointF(0.5, 5.5), QPointF(4.5, 0.5), QPointF(8.5, 5.5)}));
    });
    ok &= save(QStringLiteral("sort_down.png"), {9, 6}, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(poly({QPointF(0.5, 0.5), QPointF(8.5, 0.5), QPointF(4.5, 5.5)}));
    });
    ok &= save(QStringLiteral("refresh.png"), {18, 18}, [](QPainter& p) { drawRefresh(p, kInk); });
    ok &= save(QStringLiteral("refresh_hover.png"), {18, 18}, [](QPainter& p) { drawRefresh(p, kBlue); });
    ok &= save(QStringLiteral("view_table.png"), {18, 18}, [](QPainter& p) { drawTableView(p, kInk); });
    ok &= save(QStringLiteral("view_table_checked.png"), {18, 18}, [](QPainter& p) { drawTableView(p, kBlue); });
    ok &= save(QStringLiteral("view_list.png"), {18, 18}, [](QPainter& p) { drawListView(p, kInk); });
    ok &= save(QStringLiteral("view_list_checked.png"), {18, 18}, [](QPainter& p) { drawListView(p, kBlue); });
    ok &= save(QStringLiteral("empty_folder.png"), {194, 130}, drawEmptyFolder);
    ok &= save(QStringLiteral("trans_error.png"), {14, 14}, drawError);

    // Each type gets a 30-pixel picture and a 66-pixel one whose name ends in _Shape, and each of
    // them is also written at @2x.
    static const struct {
        const char* name;
        QRgb colour;
        const char* label;
    } types[] = {
        {"doc", 0x2b7cd3, "DOC"}, {"xls", 0x1d9f5c, "XLS"}, {"pdf", 0xe34b3f, "PDF"}, {"dwg", 0x0f9aa8, "DWG"},
        {"jpg", 0xf29c1f, "JPG"}, {"png", 0x8e6bd6, "PNG"}, {"bmp", 0xd9607a, "BMP"}, {"gif", 0x26a69a, "GIF"},
        {"rar", 0x8d6e63, "RAR"}, {"zip", 0xc79a12, "ZIP"}, {"txt", 0x7b8a9a, "TXT"}, {"file", 0x9aa5b1, "FILE"},
    };
    for (const auto& type : types) {
        const QColor colour(type.colour);
        const QString label = QString::fromLatin1(type.label);
        const QString name = QString::fromLatin1(type.name);
        // The lambda captures colour and label by reference; save() calls it before the loop moves
        // on, so both are still alive.
        ok &= save(name + QStringLiteral(".png"), {30, 30},
                   [&](QPainter& p) { drawDocument(p, {30, 30}, colour, label); });
        ok &= save(name + QStringLiteral("_Shape.png"), {66, 66},
                   [&](QPainter& p) { drawDocument(p, {66, 66}, colour, label); });
    }
    return ok ? 0 : 1;
}
