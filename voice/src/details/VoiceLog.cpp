/*
 * Defines the logging category lcVoice, named kx.voice, for voice debug output.
 */
#include "details/VoiceLog.h"

Q_LOGGING_CATEGORY(lcVoice, "kx.voice")
