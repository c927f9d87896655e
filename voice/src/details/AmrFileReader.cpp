#include "details/AmrFileReader.h"

#include "details/AmrFrames.h"
#include "details/WavHeader.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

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
    return true;
}

void AmrFileReader::release()
{
    if (m_mapped)
        m_file.unmap(const_cast<unsigned char*>(m_mapped));
    m_file.close();
    m_mapped = nullptr;
    m_size = 0;
}

int AmrFileReader::convert(const QString& amrPath, const QString& wavPath, const AmrDecode::Options& options)
{
    if (!open(amrPath))
        return 0;
    // A message refused before the output is opened leaves whatever is there.
    const AmrFrames frames(m_mapped, m_size);
    if (isSameFile(m_file, wavPath) || !isWritableTarget(wavPath) || !frames.valid() ||
        frames.countFrames() > qint64(options.maxFrames)) {
        release();
        return 0;
    }

    QFile output(wavPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        release();
        return 0;
    }
    bool written = WavHeader::write(output, 0);
    const quint32 count = AmrDecode::decode(m_mapped, m_size, options, [&](const char* samples, int bytes) {
        written = written && output.write(samples, bytes) == bytes;
        return written;
    });
    release();

    written = written && count > 0 && output.seek(0) && WavHeader::write(output, count);
    written = written && output.flush();
    output.close();
    if (!written || output.error() != QFileDevice::NoError) {
        QFile::remove(wavPath);
        return 0;
    }
    return int(count);
}
