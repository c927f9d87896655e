/*
 * Keeps one process-wide sound maker in a function-local static; play uses it when set, and
 * otherwise makes a QtVoiceSound.
 */
#include "details/VoiceSound.h"

#include "details/QtVoiceSound.h"

namespace {

VoiceSoundMaker& installed()
{
    static VoiceSoundMaker maker;
    return maker;
}

} // namespace

namespace VoiceSounds {

std::unique_ptr<VoiceSound> play(const QString& wavPath)
{
    if (installed())
        return installed()(wavPath);
    return std::make_unique<QtVoiceSound>(wavPath);
}

void install(VoiceSoundMaker maker)
{
    installed() = std::move(maker);
}

} // namespace VoiceSounds
