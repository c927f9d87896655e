/*
 * The public face of the voice widget: each setter goes to KXVoicePrivate, which the widget
 * creates and deletes, and kx_stop_voice goes to the process-wide VoiceController.
 */
#include "KXVoice.h"

#include "details/KXVoicePrivate.h"
#include "details/VoiceController.h"

KXVoice::KXVoice(QWidget* parent)
    : VQLabel(parent)
{
    setObjectName(QStringLiteral("KXVoice"));
    d = new KXVoicePrivate(this);
}

KXVoice::~KXVoice()
{
    delete d;
}

void KXVoice::setUrl(const QString& url, int seconds)
{
    d->setUrl(url, seconds);
}

void KXVoice::setTaskState(int state)
{
    d->setTaskState(state);
}

void kx_stop_voice()
{
    VoiceController::instance().stop();
}
