// Draws the pictures of the project feed into the folder given as the only
// argument: the secretary and new-member avatars, the four task-line icons and
// the two weather pictures; each also as name@2x.png, twice as large, for
// screens scaled by two.
//
//   QT_QPA_PLATFORM=offscreen draw_feed_pictures feed/resources/images
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstdio>
#include <functional>

namespace {

// Square of side pixels filled with ground; the transparent default leaves the corners of the
// icons and weather pictures see-through, while the avatars pass a solid colour.
QPixmap canvas(int side, const QColor& ground = Qt::transparent)
{
    QPixmap pixmap(side, side);
    pixmap.fill(ground);
    return pixmap;
}

// Head-and-shoulders figure scaled by size: a head of radius 0.2 size centred 0.18 size above
// centre, over an ellipse 0.72 size wide and 0.6 size tall whose top is 0.08 size below centre.
// For the 70 px new-member avatar size is 49, so the head radius is 9.8 px. The pen stays off and
// the brush stays colour afterwards.
void person(QPainter& painter, QPointF centre, qreal size, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(centre.x(), centre.y() - size * 0.18), size * 0.2, size * 0.2);
    painter.drawEllipse(QRectF(centre.x() - size * 0.36, centre.y() + size * 0.08, size * 0.72, size * 0.6));
}

// A clipboard with a check on orange: messages about the user's own tasks.
QPixmap secretary(int side)
{
    // The check below is stroked in this same orange, so it reads as cut out of the white board.
    QPixmap pixmap = canvas(side, QColor(0xf5, 0x9e, 0x3a));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(side * 0.28, side * 0.22, side * 0.44, side * 0.58), side * 0.05, side * 0.05);
    painter.setBrush(QColor(0xc9, 0x6f, 0x12));
    // The darker clip is drawn after the board so it overlaps the board's top edge.
    painter.drawRoundedRect(QRectF(side * 0.4, side * 0.16, side * 0.2, side * 0.12), side * 0.03, side * 0.03);
    // The stroke width scales with side: 4.2 px at 70, 8.4 px at 140.
    painter.setPen(QPen(QColor(0xf5, 0x9e, 0x3a), side * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(side * 0.37, side * 0.52), QPointF(side * 0.47, side * 0.62),
                                    QPointF(side * 0.63, side * 0.42)}));
    return pixmap;
}

// A person with a plus on green: members who joined.
QPixmap newMember(int side)
{
    QPixmap pixmap = canvas(side, QColor(0x3d, 0xb3, 0x7a));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The figure sits left of centre to leave the upper right for the plus, whose two strokes of
    // 0.2 side cross at (0.76, 0.32) side.
    person(painter, QPointF(side * 0.44, side * 0.5), side * 0.7, Qt::white);
    painter.setPen(QPen(Qt::white, side * 0.07, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(side * 0.76, side * 0.22), QPointF(side * 0.76, side * 0.42));
    painter.drawLine(QPointF(side * 0.66, side * 0.32), QPointF(side * 0.86, side * 0.32));
    return pixmap;
}

// Outline icon in one blue; kind picks the drawing, and any kind other than type, location or
// people gets the clock face, which main asks for as time. The pen is side/10 wide: 3.2 px at 32,
// 6.4 px at 64.
QPixmap taskIcon(const QString& kind, int side)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(0x60, 0x8d, 0xb8);
    painter.setPen(QPen(colour, side / 10.0));
    painter.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("type")) {
        painter.drawRoundedRect(QRectF(side * 0.15, side * 0.15, side * 0.7, side * 0.7), side * 0.1, side * 0.1);
        painter.drawLine(QPointF(side * 0.32, side * 0.4), QPointF(side * 0.68, side * 0.4));
        painter.drawLine(QPointF(side * 0.32, side * 0.6), QPointF(side * 0.58, side * 0.6));
    } else if (kind == QLatin1String("location")) {
        QPainterPath pin;
        pin.moveTo(side * 0.5, side * 0.92);
        pin.cubicTo(side * 0.1, side * 0.5, side * 0.2, side * 0.08, side * 0.5, side * 0.08);
        pin.cubicTo(side * 0.8, side * 0.08, side * 0.9, side * 0.5, side * 0.5, side * 0.92);
        painter.drawPath(pin);
        painter.drawEllipse(QPointF(side * 0.5, side * 0.38), side * 0.1, side * 0.1);
    } else if (kind == QLatin1String("people")) {
        // Only the people icon is filled: the pen goes off and person paints the figure in the
        // icon's colour.
        painter.setPen(Qt::NoPen);
        person(painter, QPointF(side * 0.5, side * 0.45), side * 0.9, colour);
    } else {
        painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8));
        painter.drawLine(QPointF(side * 0.5, side * 0.5), QPointF(side * 0.5, side * 0.25));
        painter.drawLine(QPointF(side * 0.5, side * 0.5), QPointF(side * 0.68, side * 0.6));
    }
    return pixmap;
}

// Cloud shared by both weather pictures: two overlapping circles over a rounded bar. Leaves the
// pen off and the brush set to colour.
void cloud(QPainter& painter, int side, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(side * 0.38, side * 0.45), side * 0.18, side * 0.18);
    painter.drawEllipse(QPointF(side * 0.58, side * 0.38), side * 0.22, side * 0.22);
    painter.drawRoundedRect(QRectF(side * 0.18, side * 0.42, side * 0.66, side * 0.2), side * 0.1, side * 0.1);
}

QPixmap cloudy(int side)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf7, 0xc3, 0x3c));
    // The sun comes first, so the cloud drawn next hides its lower left part.
    painter.drawEllipse(QPointF(side * 0.68, side * 0.3), side * 0.16, side * 0.16);
    cloud(painter, side, QColor(0xb8, 0xc6, 0xd4));
    return pixmap;
}

QPixmap thunderShower(int side)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    cloud(painter, side, QColor(0x7d, 0x8c, 0x9c));
    // The bolt is filled with no outline, since cloud left the pen off.
    painter.setBrush(QColor(0xf7, 0xc3, 0x3c));
    painter.drawPolygon(QPolygonF({QPointF(side * 0.52, side * 0.6), QPointF(side * 0.4, side * 0.8),
                                   QPointF(side * 0.5, side * 0.8), QPointF(side * 0.44, side * 0.96),
                                   QPointF(side * 0.62, side * 0.74), QPointF(side * 0.52, side * 0.74),
                                   QPointF(side * 0.6, side * 0.6)}));
    painter.setPen(QPen(QColor(0x5b, 0x9b, 0xd5), side / 30.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(side * 0.28, side * 0.7), QPointF(side * 0.24, side * 0.8));
    painter.drawLine(QPointF(side * 0.72, side * 0.7), QPointF(side * 0.68, side * 0.8));
    return pixmap;
}

// Writes one PNG; a failure is reported on stderr with the full path and returned, and the caller
// goes on.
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
    // The single size is saved before the double one, and ok sits right of && so the double size
    // is still written when the first save failed.
    return saveOne(draw(side * 2), folder, twice) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // QPixmap needs a GUI application; the offscreen platform lets it run without a display.
    QGuiApplication app(argc, argv);
    // Exit codes: 2 for wrong usage, 1 when any picture could not be written, 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_feed_pictures <folder>\n");
        return 2;
    }
    // The folder is not created here; when it is missing every save fails and the exit code is 1.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = save(secretary, 70, folder, QStringLiteral("secretary.png"));
    // Each later save puts ok on the right of && so a failed picture does not stop the rest.
    ok = save(newMember, 70, folder, QStringLiteral("new_member.png")) && ok;
    for (const char* kind : {"type", "location", "people", "time"}) {
        const QString name = QString::fromLatin1(kind);
        // The lambda holds name by reference, which stays valid because save calls it only within
        // this iteration; files are task_type.png and so on, at 32 and 64 px.
        ok = save([&name](int side) { return taskIcon(name, side); }, 32, folder,
                  QStringLiteral("task_%1.png").arg(name)) && ok;
    }
    ok = save(cloudy, 64, folder, QStringLiteral("cloudy.png")) && ok;
    ok = save(thunderShower, 64, folder, QStringLiteral("thunder_shower.png")) && ok;
    return ok ? 0 : 1;
}
