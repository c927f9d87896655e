#pragma once

#include "details/VoiceControllerSink.h"

#include <QObject>
#include <QString>

class KXVoice;
class PlayState;
class PlayVoiceLabel;
class QHBoxLayout;
class QLabel;
class VQLabel;

// The inside of a voice widget: its icon and length labels, its address and
// its play state. It is what the controller tells when the voice starts and
// stops, or fails; a failure shows as a short text after the length until
// the next click or address. It detaches from the controller when it goes.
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
    void voiceFailed(Failure failure) override;
    void setState(PlayState* state) override;
    QString url() const override;

public slots:
    void play_s();

private:
    void clearFailure();

    PlayVoiceLabel* m_iconLabel;
    VQLabel* m_durationLabel;
    KXVoice* m_host;
    QString m_url;
    PlayState* m_state;
    QHBoxLayout* m_layout;
    QLabel* m_failureLabel = nullptr; // made at the first failure
    int m_width = 70;                  // the widget's width without it
};
