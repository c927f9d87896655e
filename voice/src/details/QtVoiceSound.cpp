/*
 * Plays a WAV file through QSound and judges its end from QSound, from the effect's load status,
 * or from a clock compared with the file's length.
 */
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
    return m_sound.isFinished() || failed() || m_clock.elapsed() > m_lengthMs + StartGraceMs;
}

bool QtVoiceSound::failed() const
{
    if (!m_effect)
        return false;
    const QSoundEffect::Status status = m_effect->status();
    if (status == QSoundEffect::Error)
        return true;
    return status != QSoundEffect::Ready && m_clock.elapsed() > StartGraceMs;
}
