/*
 * Decodes frame by frame with opencore-amrnb, gathering little-endian samples in a chunk that goes
 * to the sink every ChunkFrames frames and once more at the end. The frame count is held to the
 * lower of options.maxFrames and WavHeader::MaxFrames, both before decoding and while decoding.
 * Cancellation is polled before decoding and after each handed chunk.
 */
#include "details/AmrDecode.h"

#include "details/AmrFormat.h"
#include "details/AmrFrames.h"
#include "details/WavHeader.h"

#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

#include <opencore-amrnb/interf_dec.h>

namespace AmrDecode {

namespace {

struct DecoderExit
{
    // The decoder state is freed by Decoder_Interface_exit on every return, early ones included.
    void operator()(void* state) const { Decoder_Interface_exit(state); }
};
using DecoderState = std::unique_ptr<void, DecoderExit>;

bool isCancelled(const Options& options)
{
    return options.cancelled && options.cancelled->load(std::memory_order_relaxed);
}

} // namespace

quint32 decode(const unsigned char* data, qint64 size, const Options& options, const Sink& sink)
{
    AmrFrames frames(data, size);
    const quint32 maxFrames = qMin(options.maxFrames, WavHeader::MaxFrames);
    if (!frames.valid() || frames.countFrames() > qint64(maxFrames) || isCancelled(options))
        return 0;
    DecoderState decoder(Decoder_Interface_init());
    if (!decoder)
        return 0;

    std::vector<char> chunk;
    chunk.reserve(size_t(ChunkFrames) * WavHeader::BytesPerFrame);
    const auto handOver = [&] {
        // An empty chunk counts as taken, so with exactly 500 frames the chunks go at 250 and 500
        // and the final hand-over passes.
        const bool taken = chunk.empty() || sink(chunk.data(), int(chunk.size()));
        chunk.clear();
        return taken;
    };
    unsigned char frame[AmrFormat::MaxFrameSize];
    short samples[AmrFormat::SamplesPerFrame];
    quint32 decoded = 0;
    while (true) {
        // Zeroing the buffer keeps a short frame from carrying bytes of the previous one.
        std::memset(frame, 0, sizeof frame);
        if (!frames.next(frame))
            break;
        // The count is a guess: the frames found are checked too.
        if (decoded == maxFrames)
            return 0;
        std::memset(samples, 0, sizeof samples);
        Decoder_Interface_Decode(decoder.get(), frame, samples, 0);
        const size_t offset = chunk.size();
        chunk.resize(offset + WavHeader::BytesPerFrame);
        // 160 samples become 320 bytes, little-endian whatever the host's byte order.
        qToLittleEndian<qint16>(samples, AmrFormat::SamplesPerFrame, chunk.data() + offset);
        ++decoded;
        if (decoded % ChunkFrames == 0 && (!handOver() || isCancelled(options)))
            return 0;
    }
    // A message with no frame decoded gives 0, as does a refused last chunk.
    if (decoded == 0 || !handOver() || isCancelled(options))
        return 0;
    return decoded;
}

} // namespace AmrDecode
