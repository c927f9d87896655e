#include "details/PlayVoiceLabel.h"

#include "ScreenPictures.h"

#include <QMovie>

namespace {

QString lookName(int state)
{
    switch (state) {
    case 1:
        return QStringLiteral("voice_finished");
    case 2:
        return QStringLiteral("voice_delay");
    default:
        return QStringLiteral("voice_normal");
    }
}

} // namespace

PlayVoiceLabel::PlayVoiceLabel(QWidget* parent)
    : QLabel(parent)
    , m_movie(new QMovie(this))
{
    // The frames are shown as pixmaps marked with the scale the animation
    // was drawn for (a label showing the movie itself would take them as
    // drawn for scale 1, twice as large).
    connect(m_movie, &QMovie::frameChanged, this, [this] {
        QPixmap frame = m_movie->currentPixmap();
        frame.setDevicePixelRatio(m_movieScale);
        setPixmap(frame);
    });
    setState(0);
}

void PlayVoiceLabel::setState(int state)
{
    const QString look = lookName(state);
    clear();
    m_still = loadPicture(QStringLiteral(":/png/Resources/%1.png").arg(look));
    setPixmap(m_still);
    m_movie->stop();
    m_movie->setFileName(pictureFileFor(QStringLiteral(":/gif/Resources/%1.gif").arg(look), &m_movieScale));
}

void PlayVoiceLabel::startAnimation()
{
    m_movie->start();
}

bool PlayVoiceLabel::isAnimating() const
{
    return m_movie->state() == QMovie::Running;
}

void PlayVoiceLabel::stopAnimation()
{
    m_movie->stop();
    clear();
    setPixmap(m_still);
}
