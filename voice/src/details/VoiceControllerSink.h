#pragma once

class PlayState;
class QString;

// Told by the voice controller when the voice it started for this owner
// begins to sound and when it ends (stopped, replaced or finished), or that
// it will not sound at all: it could not be fetched, what came is no voice
// message the player plays, or no audio output plays it (then, after it
// began, it is told of the end first).
class VoiceControllerSink
{
public:
    virtual void voiceStarted() = 0;
    virtual void voiceStopped() = 0;
    // Never for a voice that was stopped or replaced meanwhile.
    virtual void voiceFailed() = 0;

protected:
    ~VoiceControllerSink() = default;
};

// What a click works on: the widget's address and its play state.
class VoiceContext : public VoiceControllerSink
{
public:
    virtual void setState(PlayState* state) = 0;
    virtual QString url() const = 0;

protected:
    ~VoiceContext() = default;
};
