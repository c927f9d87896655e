#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>

// Shapes a widget by a mask picture with soft edges: black where the widget
// shows, white where it does not, grey where it shows in part (the rim of a
// disc). The picture is scaled to `size` from the widget's top left corner;
// nothing of the widget shows beyond it. The widget is painted as always and
// then shaped at the screen's scale, from the mask's "@2x" picture where the
// screen is scaled: an avatar's round edge stays smooth at any scale.
// reach() tells where presses land on the widget. User-interface thread only.
class SoftMask : public QGraphicsEffect
{
public:
    SoftMask(const QString& maskFile, const QSize& size, QObject* parent);

    // The widget's pixels any part of which shows, one pixel wider all round
    // (whatever the scale rounds): a mask of the widget's own by this
    // region takes presses off where nothing shows and clips nothing shown.
    QRegion reach();

protected:
    void draw(QPainter* painter) override;

private:
    // How much of each pixel shows, as alpha, at the given scale.
    const QImage& coverage(qreal scale);

    const QString m_maskFile;
    const QSize m_size;
    QImage m_coverage;
    qreal m_coverageScale = 0;
};
