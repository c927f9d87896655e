#include "details/AmrFileReader.h"

#include "details/AmrFormat.h"
#include "details/WavHeader.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>
#include <sys/stat.h>

#include <opencore-amrnb/interf_dec.h>

namespace {

struct DecoderExit
{
    void operator()(void* state) const { Decoder_Interface_exit(state); }
};
using DecoderState = std::unique_ptr<void, DecoderExit>;

// Whether output names the same file as the open input, by path or by
// device and inode (links of any kind). Replacing the input while it is
// mapped would destroy the message.
bool isSameFile(const QFile& input, const QString& output)
{
    const QString inputPath = QFileInfo(input.fileName()).canonicalFilePath();
    const QString outputPath = QFileInfo(output).canonicalFilePath();
    if (!outputPath.isEmpty() && outputPath == inputPath)
        return true;
    struct stat in {};
    struct stat out {};
    if (fstat(input.handle(), &in) != 0 || stat(QFile::encodeName(output).constData(), &out) != 0)
        return false;
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

// Something at output that is not a plain file (a device, a pipe, a folder)
// is never written to, and never removed after a failed write.
bool isWritableTarget(const QString& output)
{
    struct stat info {};
    if (stat(QFile::encodeName(output).constData(), &info) != 0)
        return true; // nothing there yet
    return S_ISREG(info.st_mode);
}

void appendSamples(std::vector<char>& out, const short* samples)
{
    const size_t offset = out.size();
    out.resize(offset + WavHeader::BytesPerFrame);
    qToLittleEndian<qint16>(samples, AmrFormat::SamplesPerFrame, out.data() + offset);
}

} // namespace

AmrFileReader::~AmrFileReader()
{
    release();
}

bool AmrFileReader::open(const QString& path)
{
    release();
    m_file.setFileName(path);
    if (!m_file.exists() || !m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = m_file.size();
    if (m_size <= 0)
        return false;
    m_mapped = m_file.map(0, m_size);
    if (!m_mapped) {
        m_size = 0;
        return false;
    }
    m_position = m_mapped;
    return true;
}

bool AmrFileReader::checkHeader()
{
    if (!m_mapped || m_size < AmrFormat::MagicSize)
        return false;
    if (std::memcmp(m_mapped, AmrFormat::Magic, AmrFormat::MagicSize) != 0) {
        release();
        return false;
    }
    return true;
}

// The first frame fixes the frame size and the header byte that every later
// frame must repeat.
bool AmrFileReader::readFirstFrame(unsigned char* frame)
{
    if (m_size <= AmrFormat::MagicSize)
        return false;
    m_headerByte = m_mapped[AmrFormat::MagicSize];
    m_frameSize = AmrFormat::frameSize(m_headerByte);
    if (m_frameSize == 0 || m_size - AmrFormat::MagicSize < m_frameSize)
        return false;
    std::memcpy(frame, m_mapped + AmrFormat::MagicSize, size_t(m_frameSize));
    m_position = m_mapped + AmrFormat::MagicSize + m_frameSize;
    return true;
}

// Frames met when stepping by the first frame's size; only a first guess of
// the output's size, as frames of other types put the walk out of step.
int AmrFileReader::countFrames() const
{
    int count = 0;
    for (qint64 offset = AmrFormat::MagicSize; offset < m_size; offset += m_frameSize) {
        if (m_mapped[offset] == m_headerByte)
            ++count;
    }
    return count;
}

// Skips to the next byte equal to the first header byte and copies one frame
// from there; false when no whole frame is left.
bool AmrFileReader::nextFrame(unsigned char* frame)
{
    const unsigned char* end = m_mapped + m_size;
    while (m_position < end && *m_position != m_headerByte)
        ++m_position;
    if (end - m_position < m_frameSize)
        return false;
    std::memcpy(frame, m_position, size_t(m_frameSize));
    m_position += m_frameSize;
    return true;
}

void AmrFileReader::release()
{
    if (m_mapped)
        m_file.unmap(const_cast<unsigned char*>(m_mapped));
    m_file.close();
    m_mapped = nullptr;
    m_position = nullptr;
    m_size = 0;
}

int AmrFileReader::convert(const QString& amrPath, const QString& wavPath)
{
    if (!open(amrPath))
        return 0;
    if (isSameFile(m_file, wavPath) || !isWritableTarget(wavPath) || !checkHeader()) {
        release();
        return 0;
    }

    unsigned char frame[MaxFrameSize] = {};
    short samples[AmrFormat::SamplesPerFrame] = {};
    if (!readFirstFrame(frame)) {
        release();
        return 0;
    }
    DecoderState decoder(Decoder_Interface_init());
    if (!decoder) {
        release();
        return 0;
    }

    QFile output(wavPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        release();
        return 0;
    }
    bool written = WavHeader::write(output, 0);

    std::vector<char> pcm;
    pcm.reserve(size_t(qMin<qint64>(countFrames(), WavHeader::MaxFrames)) * WavHeader::BytesPerFrame);
    Decoder_Interface_Decode(decoder.get(), frame, samples, 0);
    appendSamples(pcm, samples);
    quint32 frames = 1;

    // The buffer grows with what the loop finds, which may exceed the count.
    while (frames < WavHeader::MaxFrames) {
        std::memset(frame, 0, sizeof frame);
        std::memset(samples, 0, sizeof samples);
        if (!nextFrame(frame))
            break;
        Decoder_Interface_Decode(decoder.get(), frame, samples, 0);
        appendSamples(pcm, samples);
        ++frames;
    }
    decoder.reset();
    release();

    written = written && output.write(pcm.data(), qint64(pcm.size())) == qint64(pcm.size());
    written = written && output.seek(0) && WavHeader::write(output, frames);
    written = written && output.flush();
    output.close();
    if (!written || output.error() != QFileDevice::NoError) {
        QFile::remove(wavPath);
        return 0;
    }
    return int(frames);
}
