#pragma once

// The benchmarks that run in one process share main() (BenchMain.cpp): it makes
// the Qt application object, takes "--rounds=N" and Google Benchmark's own
// arguments, and then hands over to the program's runCases().

namespace kxbench {

// Defined by each benchmark program: sets up its fixture, adds its cases to a
// PairedRounds, runs them for the given number of rounds and prints the
// report. Returns the program's exit code.
int runCases(int rounds);

} // namespace kxbench
