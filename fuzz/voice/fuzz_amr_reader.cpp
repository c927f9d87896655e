// Voice messages as any server may send them, through the decoding from their
// bytes: the samples come as whole frames in chunks of a bounded size, as many
// as the count of frames says, and never more frames than the bound allows;
// a message refused or broken off gives 0.
#include "FuzzInput.h"
#include "details/AmrDecode.h"
#include "details/WavHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // The program's bound, and one that messages of a few seconds reach.
    for (quint32 maxFrames : {AmrDecode::MaxFrames, quint32(100)}) {
        AmrDecode::Options options;
        options.maxFrames = maxFrames;
        qint64 bytes = 0;
        const quint32 frames = AmrDecode::decode(data, qint64(size), options, [&](const char*, int chunk) {
            FUZZ_CHECK(chunk > 0 && chunk % WavHeader::BytesPerFrame == 0
                       && chunk <= AmrDecode::ChunkFrames * WavHeader::BytesPerFrame);
            bytes += chunk;
            return true;
        });
        FUZZ_CHECK(frames <= maxFrames);
        if (frames > 0)
            FUZZ_CHECK(bytes == qint64(frames) * WavHeader::BytesPerFrame);
    }
    return 0;
}
