#pragma once

// The AMR-NB single-channel storage format: a magic line, then frames of one
// header byte (frame type in bits 3 to 6) and the speech bits.
namespace AmrFormat {

constexpr char Magic[] = "#!AMR\n";
constexpr int MagicSize = 6;

// The largest frame, header byte included.
constexpr int MaxFrameSize = 32;

// 20 ms of speech: 160 samples at 8000 Hz.
constexpr int SamplesPerFrame = 160;
constexpr int SampleRate = 8000;

inline int frameType(unsigned char headerByte)
{
    return (headerByte >> 3) & 0x0F;
}

// Bytes per frame, header byte included: the eight speech modes (4.75 to
// 12.2 kbit/s), then the comfort-noise frame. 0 for types that carry no frame.
inline int frameSize(unsigned char headerByte)
{
    static const int sizes[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 0};
    return sizes[frameType(headerByte)];
}

} // namespace AmrFormat
