#pragma once

class VoiceContext;

// What a click on a voice widget does. The states hold nothing; each has one
// process-wide instance.
class PlayState
{
public:
    virtual ~PlayState() = default;
    virtual void handle(VoiceContext* context) = 0;
};

// Not started by this widget yet: a click starts the voice.
class VoicePlay final : public PlayState
{
public:
    static VoicePlay* instance();
    void handle(VoiceContext* context) override;
};

// Started once: a click stops the voice while this widget's own voice sounds,
// and otherwise (finished, taken over, still loading, failed) starts it anew.
class VoiceStop final : public PlayState
{
public:
    static VoiceStop* instance();
    void handle(VoiceContext* context) override;
};
