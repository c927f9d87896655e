#include "details/KXVoicePrivate.h"

#include "KXVoice.h"
#include "details/PlayState.h"
#include "details/PlayVoiceLabel.h"
#include "details/VoiceController.h"

#include <QHBoxLayout>
#include <QLabel>

KXVoicePrivate::KXVoicePrivate(KXVoice* host)
    : m_iconLabel(new PlayVoiceLabel(host))
    , m_durationLabel(new VQLabel(host))
    , m_host(host)
    , m_state(VoicePlay::instance())
    , m_layout(new QHBoxLayout)
{
    m_layout->setContentsMargins(15, 4, 0, 4);
    m_iconLabel->setFixedSize(19, 19);
    m_durationLabel->setFixedHeight(19);
    m_durationLabel->setFixedWidth(29);
    m_durationLabel->show();
    // Queued: the click is acted on after the press event has returned.
    m_host->connectClicked(this, SLOT(play_s()), Qt::QueuedConnection);
    m_host->setFixedHeight(30);
    m_layout->addWidget(m_iconLabel);
    m_layout->addWidget(m_durationLabel);
    m_layout->addStretch(0);
    m_host->setLayout(m_layout);
}

KXVoicePrivate::~KXVoicePrivate()
{
    if (VoiceController* controller = VoiceController::existing())
        controller->detach(this);
}

void KXVoicePrivate::setUrl(const QString& url, int seconds)
{
    m_url = url;
    if (seconds != 0)
        m_durationLabel->setText(QString::number(seconds) + QLatin1Char('"'));
    else
        m_durationLabel->clear();
    // 70 pixels and 2 more per second, up to 100 (15 seconds and longer).
    m_width = int(qBound<qint64>(70, 2 * qint64(seconds) + 70, 100));
    clearFailure();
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

void KXVoicePrivate::voiceFailed(Failure failure)
{
    m_state = VoicePlay::instance(); // idle: the next click starts afresh
    if (!m_failureLabel) {
        m_failureLabel = new QLabel(m_host);
        m_failureLabel->setObjectName(QStringLiteral("KXVoice_failure"));
        m_layout->insertWidget(m_layout->indexOf(m_durationLabel) + 1, m_failureLabel);
    }
    m_failureLabel->setText(failure == Failure::Download ? QStringLiteral("下载失败") : QStringLiteral("无法播放"));
    m_failureLabel->show();
    // The widget grows by the text, so that it shows whole.
    m_host->setFixedWidth(m_width + m_layout->spacing() + m_failureLabel->sizeHint().width());
}

void KXVoicePrivate::clearFailure()
{
    if (m_failureLabel)
        m_failureLabel->hide();
    m_host->setFixedWidth(m_width);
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
    clearFailure(); // the click tries again
    m_state->handle(this);
}
