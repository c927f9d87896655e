#pragma once

#include "KXVoiceGlobal.h"
#include "VQLabel.h"

#include <QString>

class KXVoicePrivate;

// A voice message in a task or a feed entry: a speaker icon and the length in
// seconds. A click downloads the message, turns it into a WAV file and plays
// it; a click while it plays stops it. One voice plays in the process at a
// time: starting another stops the one before. The icon moves while this
// widget's voice sounds. A voice that cannot be downloaded or played stands
// still, and the next click tries again.
class KXVOICE_EXPORT KXVoice : public VQLabel
{
public:
    explicit KXVoice(QWidget* parent);
    // A voice that plays goes on, silently for this widget.
    ~KXVoice();

    KXVoice(const KXVoice&) = delete;
    KXVoice& operator=(const KXVoice&) = delete;

    // The message's address (an object key of the content host) and its
    // length, shown as seconds; the widget grows with it (70 to 100 pixels).
    void setUrl(const QString& url, int seconds);
    // The look of the icon by the state of the task that holds the voice:
    // 1 finished, 2 delayed, anything else normal.
    void setTaskState(int state);

private:
    KXVoicePrivate* d;
};

// Stops the voice that plays, or the download of one, if any.
extern "C" KXVOICE_EXPORT void kx_stop_voice();
