// Frames as they come off the socket: any byte stream must end in a frame or a
// clean failure code, and a frame's body must open or fail cleanly.
#include "BodyKey.h"
#include "details/FrameCodec.h"

#include <cstdint>
#include <cstring>

namespace {

class InputSource final : public hxr::ByteSource
{
public:
    InputSource(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int recvAll(char* buffer, int n, int) override
    {
        if (n < 0 || size_t(n) > m_size - m_at)
            return -32;
        std::memcpy(buffer, m_data + m_at, size_t(n));
        m_at += size_t(n);
        return n;
    }

private:
    const std::uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray& key = fuzzBodyKey();
    InputSource source(data, size);
    for (int frames = 0; frames < 64; ++frames) {
        hxr::ReplyFrame frame;
        int detail = 0;
        if (hxr::readFrame(source, frame, detail) != 0)
            break;
        if (frame.body.size() != int(frame.header.length) - hxr::kFrameOverhead)
            __builtin_trap();
        QByteArray opened;
        hxr::openReplyBody(frame.header.check, frame.body, key, opened);
    }
    return 0;
}
