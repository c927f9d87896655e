#pragma once

// Benchmarks measured against a raw baseline in the same run. Each case runs
// its baseline and then the code under test back to back, round after round
// (every case once per round), so that a change in the machine's load falls on
// both halves of a pair. The ratio printed for a case is the median of its
// rounds' ratios, with the lowest and the highest beside it.

#include <benchmark/benchmark.h>

#include "Spread.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kxbench {

using Body = std::function<void(benchmark::State&)>;
using Tune = std::function<void(benchmark::internal::Benchmark*)>;

class PairedRounds
{
public:
    // One case: what is printed before its ratio, the two benchmarks and how
    // both are run (units, iterations, minimum time). aim 0: none printed.
    void add(std::string title, std::string baselineName, Body baseline, std::string measuredName, Body measured,
             Tune tune, double aim = 0)
    {
        m_cases.push_back({std::move(title), std::move(baselineName), std::move(baseline), std::move(measuredName),
                           std::move(measured), std::move(tune), aim});
    }

    // Registers every case once per round, round by round.
    void registerRounds(int rounds)
    {
        m_rounds = rounds;
        for (int round = 1; round <= rounds; ++round) {
            for (const Case& c : m_cases) {
                c.tune(benchmark::RegisterBenchmark(roundName(c.baselineName, round).c_str(), c.baseline));
                c.tune(benchmark::RegisterBenchmark(roundName(c.measuredName, round).c_str(), c.measured));
            }
        }
    }

    // Runs everything registered and prints each case's ratios.
    void runAndReport()
    {
        Reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\n");
        for (const Case& c : m_cases) {
            std::vector<double> ratios;
            for (int round = 1; round <= m_rounds; ++round) {
                const double base = reporter.seconds(roundName(c.baselineName, round));
                const double measured = reporter.seconds(roundName(c.measuredName, round));
                if (base > 0 && measured > 0)
                    ratios.push_back(measured / base);
            }
            if (ratios.empty()) {
                std::printf("%-44s no complete round\n", c.title.c_str());
                continue;
            }
            const Spread<double> spread = spreadOf(ratios);
            std::printf("%-44s median %.2fx over %zu rounds (%.2fx to %.2fx)", c.title.c_str(), spread.median,
                        ratios.size(), spread.lowest, spread.highest);
            if (c.aim > 0)
                std::printf(", aim: within %.1fx", c.aim);
            std::printf("\n");
        }
    }

private:
    struct Case
    {
        std::string title;
        std::string baselineName;
        Body baseline;
        std::string measuredName;
        Body measured;
        Tune tune;
        double aim;
    };

    // Keeps the real time per iteration of every run, by registered name.
    class Reporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const Run& run : runs) {
                if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                    m_seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
            }
            ConsoleReporter::ReportRuns(runs);
        }
        double seconds(const std::string& name) const
        {
            const auto found = m_seconds.find(name);
            return found == m_seconds.end() ? 0 : found->second;
        }

    private:
        std::map<std::string, double> m_seconds;
    };

    static std::string roundName(const std::string& name, int round)
    {
        return name + "/round:" + std::to_string(round);
    }

    std::vector<Case> m_cases;
    int m_rounds = 0;
};

} // namespace kxbench
