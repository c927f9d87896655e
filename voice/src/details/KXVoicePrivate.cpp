/*
 * Builds the voice widget's row of icon and length labels and passes each click to the current
 * play state; the controller's callbacks animate the icon or, on failure, reset the state to
 * VoicePlay so the next click downloads again.
 */
#include "details/KXVoicePrivate.h"

#include "KXVoice.h"
#include "details/PlayState.h"
#include "details/PlayVoiceLabel.h"
#include "details/VoiceController.h"

#include <QHBoxLayout>

KXVoicePrivate::KXVoicePrivate(KXVoice* host)
    : m_iconLabel(new PlayVoiceLabel(host))
    , m_durationLabel(new VQLabel(host))
    , m_host(host)
    , m_state(VoicePlay::instance())
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(15, 4, 0, 4);
    m_iconLabel->setFixedSize(19, 19);
    m_durationLabel->setFixedHeight(19);
    m_durationLabel->setFixedWidth(29);
    m_durationLabel->show();
    // Queued: the click is acted on after the press event has returned.
    m_host->connectClicked(this, SLOT(play_s()), Qt::QueuedConnection);
    m_host->setFixedHeight(30);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_durationLabel);
    layout->addStretch(0);
    m_host->setLayout(layout);
}

KXVoicePrivate::~KXVoicePrivate()
{
    // existing() avoids creating a controller just to detach; after shutdown there is none left to
    // tell.
    if (VoiceController* controller = VoiceController::existing())
        controller->detach(this);
}

void KXVoicePrivate::setUrl(const QString& url, int seconds)
{
    m_url = url;
    // Zero seconds shows no length instead of a 0 mark.
    if (seconds != 0)
        m_durationLabel->setText(QString::number(seconds) + QLatin1Char('"'));
    else
        m_durationLabel->clear();
    // 70 pixels and 2 more per second, up to 100 (15 seconds and longer).
    m_host->setFixedWidth(int(qBound<qint64>(70, 2 * qint64(seconds) + 70, 100)));
}

void KXVoicePrivate::setTaskState(int state)
{
    m_iconLabel->setState(state);
}

void KXVoicePrivate::voiceStarted()
{
    m_iconLabel->startAnimation();
}

void KXVoicePrivate::voiceStopped()
{
    m_iconLabel->stopAnimation();
}

void KXVoicePrivate::voiceFailed()
{
    // Idle: the icon stands still and the next click starts afresh.
    m_state = VoicePlay::instance();
}

void KXVoicePrivate::setState(PlayState* state)
{
    m_state = state;
}

QString KXVoicePrivate::url() const
{
    return m_url;
}

void KXVoicePrivate::play_s()
{
    // VoicePlay starts the voice and moves to VoiceStop; VoiceStop stops it or starts it again.
    m_state->handle(this);
}
