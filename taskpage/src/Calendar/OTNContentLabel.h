#pragma once

#include "Calendar/details/ElidedLineLabel.h"

class KXVoice;

// The note's body: the task's description, or its voice message.
class OTNContentLabel : public ElidedLineLabel
{
public:
    explicit OTNContentLabel(QWidget* parent);

    void setStatus(int status);
    // Type 3 turns the current text (the voice's address) into a voice
    // widget of that many seconds; any other type shows the text, cut to one
    // line of the label's width with "...". The text is cut again from whole
    // on every resize, and a note filled anew at the same width is cut too.
    void setDescType(int type, int seconds);
    KXVoice* voice() const { return m_voice; }

private:
    KXVoice* m_voice = nullptr;
};
