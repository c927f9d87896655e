#pragma once

#include <QString>

// Turns a voice message in the AMR-NB storage format (single channel) into a
// 16-bit mono PCM WAV file at 8000 Hz. True when a WAV file with at least one
// decoded frame was written. Any failure leaves the input untouched and no
// output behind; an input and output that are one file are refused.
bool convertAmrToWav(const QString& amrPath, const QString& wavPath);
