#pragma once

// A plain photo as a camera or a phone takes it: a JPEG (quality 85) of a
// drawn scene with enough detail that it does not pack small. Header only,
// Qt Gui.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSize>

namespace kxbench {

inline QByteArray plainPhoto(const QSize& size)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(140, 110, 60));
    sky.setColorAt(1, QColor(60, 90, 140));
    painter.fillRect(photo.rect(), sky);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QColor::fromHsv((i * 37) % 360, 160, 200));
        painter.drawLine((i * 131) % size.width(), (i * 71) % size.height(), (i * 53) % size.width(),
                         (i * 97) % size.height());
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);
    return bytes;
}

} // namespace kxbench
