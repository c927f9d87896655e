#pragma once

// For a target whose input goes through Qt's JSON parser. The parser loses
// the earlier value of a key that an object repeats ({"a":[1],"a":2}), inside
// the library alone; that leak is left out by the parser's frame. Qt is built
// without frame pointers, so only full stacks reach that frame, and only a
// symbolizer names it (the build finds llvm-symbolizer and the tests give the
// targets its path; fuzz/net/seeds/fuzz_config_files/kexon_repeated_key meets
// the leak at every run). Include in one source of the target.

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QJsonDocument::fromJson\n";
}
