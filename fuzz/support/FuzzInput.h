#pragma once

// What every fuzz target needs around the code it drives.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace FuzzInput {

// The input as bytes, without a copy; valid while libFuzzer's buffer is.
inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
}

// Drops Qt's messages: the code under test warns about bad input, and a line
// per input would slow the run and bury libFuzzer's own report.
inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// A QTemporaryDir template for the files of a run named name: below the
// memory file system where there is one, so that files written for each input
// never reach a disk.
inline QString scratchFolderTemplate(const QString& name)
{
    const QString memory = QStringLiteral("/dev/shm");
    return (QFileInfo(memory).isWritable() ? memory : QDir::tempPath()) + QLatin1Char('/') + name
           + QStringLiteral("-XXXXXX");
}

} // namespace FuzzInput

// A broken promise of the code under test: stops the run with a crash report
// and the input that broke it.
#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) \
            __builtin_trap(); \
    } while (false)
