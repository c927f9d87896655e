#pragma once

#include "details/VoiceSound.h"

#include <QElapsedTimer>
#include <QSound>

class QSoundEffect;

// A voice played through Qt Multimedia. Without a working audio output the
// sound never loads and never reports its end: when no output has taken it
// once it has had time to start, or the output refused the file, it has
// failed. A sound that plays counts as finished at the latest when the length
// of the voice has passed, so that the widget never shows a voice playing for
// ever.
class QtVoiceSound final : public VoiceSound
{
public:
    explicit QtVoiceSound(const QString& wavPath);

    bool isFinished() const override;
    bool failed() const override;

    // How long the output may take to take the sound.
    static constexpr qint64 StartGraceMs = 2000;

private:
    QSound m_sound;
    QSoundEffect* m_effect;
    qint64 m_lengthMs;
    QElapsedTimer m_clock;
};
