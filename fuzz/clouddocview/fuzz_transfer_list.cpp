// The user's transfer list ("UserData/<user>/cloudFileList") as any file may
// hold it, read as the browser reads it at sign-in: never more records than
// the file holds, whatever count it claims.
#include "FuzzInput.h"
#include "details/TransferListFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

// Removed with its files when the run ends (libFuzzer ends it with exit()).
std::unique_ptr<QTemporaryDir> folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/fuzz_transfer_list-XXXXXX"));
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // A new name for every input: the toolkit keeps files it has read, and
    // would take an input of the same size and time for the last one.
    static int run = 0;
    const QString path = folder->filePath(QStringLiteral("cloudFileList%1").arg(++run));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();

    QVector<FileInfo> list;
    {
        const QSettings settings(path, QSettings::IniFormat);
        readTransferList(settings, list);
        // Every record listed is a group of the file; "main" holds the count.
        FUZZ_CHECK(list.size() <= settings.childGroups().size());
    }
    QFile::remove(path);
    return 0;
}
