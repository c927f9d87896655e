#include "AmrFixtures.h"

#include <QFile>

#include <cmath>
#include <memory>

#include <opencore-amrnb/interf_enc.h>

namespace AmrFixtures {

int frameSize(SpeechMode mode)
{
    static const int sizes[] = {13, 14, 16, 18, 20, 21, 27, 32};
    return sizes[mode];
}

QVector<QByteArray> toneFrameList(int count, SpeechMode mode, double hertz)
{
    struct EncoderExit
    {
        void operator()(void* state) const { Encoder_Interface_exit(state); }
    };
    std::unique_ptr<void, EncoderExit> encoder(Encoder_Interface_init(0)); // no silence frames
    QVector<QByteArray> frames;
    if (!encoder)
        return frames;
    const double step = 2.0 * M_PI * hertz / 8000.0;
    long sampleIndex = 0;
    for (int i = 0; i < count; ++i) {
        short speech[160];
        for (short& sample : speech)
            sample = short(8000.0 * std::sin(step * double(sampleIndex++)));
        unsigned char out[64] = {};
        const int size = Encoder_Interface_Encode(encoder.get(), static_cast<Mode>(mode), speech, out, 0);
        frames.append(QByteArray(reinterpret_cast<const char*>(out), size));
    }
    return frames;
}

QByteArray toneFrames(int count, SpeechMode mode, double hertz)
{
    QByteArray all;
    for (const QByteArray& frame : toneFrameList(count, mode, hertz))
        all += frame;
    return all;
}

QByteArray amrFile(const QByteArray& frames)
{
    return QByteArrayLiteral("#!AMR\n") + frames;
}

QByteArray toneFile(int count, SpeechMode mode)
{
    return amrFile(toneFrames(count, mode));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace AmrFixtures
