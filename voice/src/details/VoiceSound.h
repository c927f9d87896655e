#pragma once

#include "KXVoiceGlobal.h"

#include <QString>

#include <functional>
#include <memory>

// The sound of one voice message: it plays from the moment it is made until
// it has finished or is destroyed (which stops it).
class KXVOICE_TEST_EXPORT VoiceSound
{
public:
    virtual ~VoiceSound() = default;
    // True once the sound has ended, or can no longer be heard.
    virtual bool isFinished() const = 0;
    // True when it never sounded and never will: no audio output took it, or
    // the output cannot play the file. A failed sound is also finished.
    virtual bool failed() const { return false; }
};

using VoiceSoundMaker = std::function<std::unique_ptr<VoiceSound>(const QString& wavPath)>;

namespace VoiceSounds {

// Starts playing the WAV file at wavPath through the installed maker (Qt
// Multimedia unless another was installed).
KXVOICE_TEST_EXPORT std::unique_ptr<VoiceSound> play(const QString& wavPath);

// Sounds come from maker from now on; an empty one returns to Qt Multimedia.
KXVOICE_TEST_EXPORT void install(VoiceSoundMaker maker);

} // namespace VoiceSounds
