// main() of the one-process benchmarks; see BenchMain.h.
#include "BenchMain.h"
#include "OwnTemp.h"
#include "PairedRounds.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTextCodec>

int main(int argc, char** argv)
{
    const kxbench::OwnTemp ownTemp;
    QCoreApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const int rounds = kxbench::PairedRounds::takeRounds(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int code = kxbench::runCases(rounds);
    benchmark::Shutdown();
    return code;
}
