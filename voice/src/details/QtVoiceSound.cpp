#include "details/QtVoiceSound.h"

#include "details/WavHeader.h"

#include <QFileInfo>
#include <QSoundEffect>

QtVoiceSound::QtVoiceSound(const QString& wavPath)
    : m_sound(wavPath)
    , m_effect(m_sound.findChild<QSoundEffect*>())
    // 16000 bytes make one second of our WAV files.
    , m_lengthMs(qMax<qint64>(0, QFileInfo(wavPath).size() - WavHeader::Size) / 16)
{
    m_sound.play();
    m_clock.start();
}

bool QtVoiceSound::isFinished() const
{
    if (m_sound.isFinished())
        return true;
    const qint64 elapsed = m_clock.elapsed();
    if (m_effect) {
        if (m_effect->status() == QSoundEffect::Error)
            return true;
        if (m_effect->status() != QSoundEffect::Ready && elapsed > StartGraceMs)
            return true;
    }
    return elapsed > m_lengthMs + StartGraceMs;
}
