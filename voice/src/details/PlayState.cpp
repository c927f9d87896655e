/*
 * Two stateless singletons hold a widget's click behaviour; each handle asks the single
 * VoiceController to act and may switch the context's state.
 */
#include "details/PlayState.h"

#include "details/VoiceController.h"
#include "details/VoiceControllerSink.h"

#include <QString>

VoicePlay* VoicePlay::instance()
{
    static VoicePlay state;
    return &state;
}

void VoicePlay::handle(VoiceContext* context)
{
    VoiceController::instance().play(context->url(), context);
    context->setState(VoiceStop::instance());
}

VoiceStop* VoiceStop::instance()
{
    static VoiceStop state;
    return &state;
}

void VoiceStop::handle(VoiceContext* context)
{
    VoiceController& controller = VoiceController::instance();
    // Only a sound this context owns that is still playing is stopped; a finished, failed or
    // loading voice restarts.
    if (controller.isPlaying(context)) {
        controller.stop();
        context->setState(VoicePlay::instance());
        return;
    }
    controller.play(context->url(), context);
}
