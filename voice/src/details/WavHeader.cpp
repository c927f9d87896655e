#include "details/WavHeader.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace WavHeader {

QByteArray make(quint32 frameCount)
{
    uchar bytes[Size] = {};
    const quint32 dataSize = frameCount * BytesPerFrame;
    std::memcpy(bytes, "RIFF", 4);
    qToLittleEndian<quint32>(40 + dataSize, bytes + 4);
    std::memcpy(bytes + 8, "WAVE", 4);
    std::memcpy(bytes + 12, "fmt ", 4);
    qToLittleEndian<quint32>(20, bytes + 16);     // format block size
    qToLittleEndian<quint16>(1, bytes + 20);      // PCM
    qToLittleEndian<quint16>(1, bytes + 22);      // one channel
    qToLittleEndian<quint32>(8000, bytes + 24);   // samples per second
    qToLittleEndian<quint32>(16000, bytes + 28);  // bytes per second
    qToLittleEndian<quint16>(2, bytes + 32);      // bytes per sample frame
    qToLittleEndian<quint16>(16, bytes + 34);     // bits per sample
    // 36..39: extension size 0 and two zero bytes
    std::memcpy(bytes + 40, "data", 4);
    qToLittleEndian<quint32>(dataSize, bytes + 44);
    return QByteArray(reinterpret_cast<const char*>(bytes), Size);
}

bool write(QIODevice& device, quint32 frameCount)
{
    const QByteArray header = make(frameCount);
    return device.write(header) == header.size();
}

} // namespace WavHeader
