#pragma once

#include "KXVoiceGlobal.h"
#include "details/AmrDecode.h"

#include <QString>

// Turns a voice message in the AMR-NB storage format (single channel) into a
// 16-bit mono PCM WAV file at 8000 Hz. True when a WAV file with at least one
// decoded frame was written. Any failure leaves the input untouched and no
// output behind; an input and output that are one file are refused, and so is
// a message of more than options.maxFrames frames (30 minutes) or one whose
// conversion is cancelled. It holds one chunk of samples at a time and may
// run on any thread.
KXVOICE_TEST_EXPORT bool convertAmrToWav(const QString& amrPath, const QString& wavPath,
                     const AmrDecode::Options& options = AmrDecode::Options());
