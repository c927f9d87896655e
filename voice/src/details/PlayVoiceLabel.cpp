#include "details/PlayVoiceLabel.h"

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
    setState(0);
}

void PlayVoiceLabel::setState(int state)
{
    const QString look = lookName(state);
    clear();
    m_still.load(QStringLiteral(":/png/Resources/%1.png").arg(look));
    setPixmap(m_still);
    m_movie->stop();
    m_movie->setFileName(QStringLiteral(":/gif/Resources/%1.gif").arg(look));
}

void PlayVoiceLabel::startAnimation()
{
    clear();
    setMovie(m_movie);
    m_movie->start();
}

void PlayVoiceLabel::stopAnimation()
{
    m_movie->stop();
    clear();
    setPixmap(m_still);
}
