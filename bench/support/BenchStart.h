#pragma once

// What every benchmark's main() does first, before its application object:
// takes the run's own temporary location (OwnTemp.h), runs on the offscreen
// platform unless QT_QPA_PLATFORM names another, and takes "--rounds=N" out of
// the arguments (before Google Benchmark or the program's own arguments see
// them). A process the benchmark starts with --child=... goes through it too
// and keeps what its parent gave it. Header only, Qt Core.

#include "OwnTemp.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace kxbench {

class BenchStart
{
public:
    // fallbackRounds: the rounds when "--rounds=N" is missing or not a
    // positive number.
    BenchStart(int& argc, char** argv, int fallbackRounds)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        int kept = 1;
        m_rounds = fallbackRounds;
        for (int i = 1; i < argc; ++i) {
            if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
                const int value = std::atoi(argv[i] + 9);
                m_rounds = value > 0 ? value : fallbackRounds;
            } else {
                argv[kept++] = argv[i];
            }
        }
        argc = kept;
    }

    BenchStart(const BenchStart&) = delete;
    BenchStart& operator=(const BenchStart&) = delete;

    int rounds() const { return m_rounds; }

private:
    const OwnTemp m_temp;
    int m_rounds = 0;
};

} // namespace kxbench
