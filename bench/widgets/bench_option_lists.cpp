// Reading a drop-down field's option list into its lookup table (constructing
// a `PropertyConfig`), against reading the same file into a plain list of its
// entries (`rawData`, which parses alike and keeps every entry without looking
// any up), in the same run. Lists of 16,000 and of 100,000 entries, half
// numbers and half strings.
#include "BenchMain.h"
#include "PairedRounds.h"
#include "ProgramFolder.h"
#include "PropertyConfig.h"
#include "WriteFile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <utility>

namespace {

QString listName(int entries)
{
    return QStringLiteral("bench_%1").arg(entries);
}

void writeList(const QDir& folder, int entries)
{
    QByteArray text("{\n");
    for (int i = 0; i < entries; ++i) {
        text += "\"选项" + QByteArray::number(i) + "\":";
        text += i % 2 ? QByteArray::number(i) : "\"v" + QByteArray::number(i) + "\"";
        text += i + 1 < entries ? ",\n" : "\n";
    }
    text += "}\n";
    if (!kxbench::writeFile(folder.filePath(listName(entries)), text))
        std::abort();
}

void readIntoList(benchmark::State& state, int entries)
{
    const PropertyConfig config(listName(entries));
    for (auto _ : state) {
        std::list<std::pair<QVariant, QString>> list;
        config.rawData(list);
        if (int(list.size()) != entries)
            state.SkipWithError("the list was not read whole");
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

void readIntoTable(benchmark::State& state, int entries)
{
    for (auto _ : state) {
        const PropertyConfig config(listName(entries));
        if (config.getByValue(entries - 1, QVariant()).isEmpty())
            state.SkipWithError("the last entry is missing");
        benchmark::DoNotOptimize(config);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

} // namespace

int kxbench::runCases(int rounds)
{

    QTemporaryDir folder;
    const QDir lists(folder.filePath(QStringLiteral("resources/combox")));
    if (!folder.isValid() || !QDir().mkpath(lists.path()))
        return 1;
    ProgramFolder::setPath(folder.path());

    kxbench::PairedRounds pairs;
    for (const int entries : {16000, 100000}) {
        writeList(lists, entries);
        const std::string size = std::to_string(entries);
        pairs.add("option table of " + size + " / plain list:", "BM_PlainList/" + size,
                  [entries](benchmark::State& state) { readIntoList(state, entries); }, "BM_OptionTable/" + size,
                  [entries](benchmark::State& state) { readIntoTable(state, entries); },
                  [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3); }, 2.0);
    }
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    return 0;
}
