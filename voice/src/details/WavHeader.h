#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// The 48-byte RIFF/WAVE header of 16-bit mono PCM at 8000 Hz for frameCount
// frames of 160 samples. Its format block is 20 bytes long (an extension size
// of 0 and two zero bytes after the usual 16), which every reader accepts.
namespace WavHeader {

constexpr int Size = 48;
constexpr int BytesPerFrame = 320;
// The most frames whose sizes still fit the header's 32-bit fields.
constexpr quint32 MaxFrames = (0xFFFFFFFFu - 40u) / BytesPerFrame;

QByteArray make(quint32 frameCount);

// Writes the header at the device's current position; false when it did not
// all go out.
bool write(QIODevice& device, quint32 frameCount);

} // namespace WavHeader
