/*
 * Graphics effect that shapes a widget through a soft mask picture. coverage() turns the picture
 * into an alpha-only image at one scale and caches it for the last scale asked; draw() cuts the
 * painted widget with it, and reach() reads it at scale 1 to build the widget's press region.
 */
#include "details/SoftMask.h"

#include "ScreenPictures.h"

#include <QPainter>
#include <QPixmap>

SoftMask::SoftMask(const QString& maskFile, const QSize& size, QObject* parent)
    : QGraphicsEffect(parent)
    , m_maskFile(maskFile)
    , m_size(size)
{
}

const QImage& SoftMask::coverage(qreal scale)
{
    // One scale is cached (starting at 0, so the first call builds), and a call at another scale
    // rebuilds it.
    if (m_coverageScale == scale)
        return m_coverage;
    m_coverageScale = scale;
    const QImage picture = loadPicture(m_maskFile).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage scaled = picture.scaled(m_size * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_coverage = QImage(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < scaled.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(m_coverage.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            // Black shows; a see-through pixel of the picture does not.
            const int shown = (255 - qGray(in[x])) * qAlpha(in[x]) / 255;
            out[x] = qRgba(0, 0, 0, shown);
        }
    }
    m_coverage.setDevicePixelRatio(scale);
    return m_coverage;
}

QRegion SoftMask::reach()
{
    const QImage& shown = coverage(1);
    QRegion region;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < shown.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < shown.width() && qAlpha(line[x]) != 0)
                ++x;
            region += QRect(start, y, x - start, 1);
        }
    }
    // Grown a pixel sideways, then the result up and down, so diagonal neighbours join too, then
    // clipped to the mask's size.
    region += region.translated(1, 0) + region.translated(-1, 0);
    region += region.translated(0, 1) + region.translated(0, -1);
    return region & QRect(QPoint(0, 0), m_size);
}

void SoftMask::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap content = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (content.isNull())
        return;
    const qreal scale = content.devicePixelRatioF();
    QImage shaped(content.size(), QImage::Format_ARGB32_Premultiplied);
    shaped.setDevicePixelRatio(scale);
    shaped.fill(Qt::transparent);
    QPainter shaping(&shaped);
    shaping.drawImage(QPoint(0, 0), coverage(scale));
    // SourceIn keeps the widget's pixels only where coverage has alpha, weighted by it.
    shaping.setCompositionMode(QPainter::CompositionMode_SourceIn);
    shaping.drawPixmap(0, 0, content);
    shaping.end();
    painter->drawImage(offset, shaped);
}
