// main() of the one-process benchmarks; see BenchMain.h.
#include "BenchMain.h"
#include "BenchStart.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTextCodec>

int main(int argc, char** argv)
{
    // Comes first: it sets TMPDIR and the platform before Qt reads them, and strips --rounds=N (5
    // when missing) before Google Benchmark parses the arguments.
    const kxbench::BenchStart start(argc, argv, 5);
    QCoreApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    benchmark::Initialize(&argc, argv);
    // Any argument still left unrecognized ends the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int code = kxbench::runCases(start.rounds());
    benchmark::Shutdown();
    return code;
}
