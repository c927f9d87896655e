#pragma once

#include "KXVoiceGlobal.h"

#include <QtGlobal>

#include <atomic>
#include <functional>

// Decoding a voice message in the AMR-NB storage format, from its bytes to
// 16-bit samples at 8000 Hz; a function of the bytes alone, with nothing of
// files or of the player, so that any bytes at all may be handed to it.
namespace AmrDecode {

// 30 minutes of 20 ms frames: no voice message comes near it, so a message
// that claims more is refused before it takes minutes and memory to decode.
constexpr quint32 MaxFrames = 30 * 60 * 50;
// The samples are handed over in chunks of at most this many frames, so a
// message never needs more memory than one chunk.
constexpr int ChunkFrames = 250;

struct Options
{
    quint32 maxFrames = MaxFrames;
    // Set from another thread to end the decoding between two chunks.
    const std::atomic<bool>* cancelled = nullptr;
};

// Receives the samples of whole frames in file order, 320 bytes (160
// little-endian 16-bit samples) per frame; false to end the decoding.
using Sink = std::function<bool(const char* samples, int bytes)>;

// Decodes every frame found in the bytes and hands the samples to sink. The
// number of frames decoded, or 0 when the bytes are no AMR-NB message with a
// first frame, when they hold more than maxFrames frames (refused as soon as
// that is known, before any decoding when the count shows it), when decoding
// was cancelled, when the decoder cannot start or when the sink refused.
KXVOICE_TEST_EXPORT quint32 decode(const unsigned char* data, qint64 size, const Options& options, const Sink& sink);

} // namespace AmrDecode
