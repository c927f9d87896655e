#pragma once

// The sanitizers' reports of the processes a test program starts. A child's
// report on its stderr is lost whenever the test does not read that stream
// or wait for the child (a detached updater, a stand-in server stopped at the
// end, a helper with its output sent to /dev/null). In a sanitized build
// every child therefore writes its reports into "sanitizer-children/" of the
// test's scratch folder (its working folder), and the test program fails when
// a report appears there. In other builds nothing changes.
namespace ChildSanitizerLogs {

// First thing in main(): empties the folder, gives the children its path
// ("log_path" of ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS, which this
// process read at its start and so keeps reporting on its own stderr), and
// names, after each test, the reports that appeared during it.
void install();

// Last thing in main(), with what RUN_ALL_TESTS() returned: waits a while for
// the children still running with that path (their leak check runs as they
// end), prints every report and returns 1 when there is one, else result.
int finish(int result);

} // namespace ChildSanitizerLogs
