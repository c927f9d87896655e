// The province file as any file may hold it, read as the location picker's
// lists are filled: each province named once and not empty, each with its
// list of cities; and reading the file again adds nothing.
#include "FuzzInput.h"
#include "details/LocationTable.h"

#include <QSet>
#include <QTemporaryFile>

#include <memory>

namespace {

std::unique_ptr<QTemporaryFile> file;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    file = std::make_unique<QTemporaryFile>();
    return file->open() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (!file->resize(0) || !file->seek(0) || file->write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)
        || !file->flush())
        return 0;

    LocationTable table;
    table.load(file->fileName());
    const QStringList provinces = table.provinces();
    FUZZ_CHECK(QSet<QString>(provinces.begin(), provinces.end()).size() == provinces.size());
    for (const QString& province : provinces)
        FUZZ_CHECK(!province.isEmpty());

    QList<QStringList> cities;
    for (const QString& province : provinces)
        cities << table.cities(province);
    table.load(file->fileName());
    FUZZ_CHECK(table.provinces() == provinces);
    for (int i = 0; i < provinces.size(); ++i)
        FUZZ_CHECK(table.cities(provinces.at(i)) == cities.at(i));
    return 0;
}
