#pragma once

#include "details/VoiceControllerSink.h"

#include <QObject>
#include <QString>

class KXVoice;
class PlayState;
class PlayVoiceLabel;
class VQLabel;

// The inside of a voice widget: its icon and length labels, its address and
// its play state. It is what the controller tells when the voice starts and
// stops, or that it will not sound; it detaches from the controller when it goes.
class KXVoicePrivate : public QObject, public VoiceContext
{
    Q_OBJECT
public:
    explicit KXVoicePrivate(KXVoice* host);
    ~KXVoicePrivate() override;

    void setUrl(const QString& url, int seconds);
    void setTaskState(int state);

    void voiceStarted() override;
    void voiceStopped() override;
    void voiceFailed() override;
    void setState(PlayState* state) override;
    QString url() const override;

public slots:
    void play_s();

private:
    PlayVoiceLabel* m_iconLabel;
    VQLabel* m_durationLabel;
    KXVoice* m_host;
    QString m_url;
    PlayState* m_state;
};
