// Stands in for a program that the main program starts (the updater, the crash
// reporter): appends its command line to the file named by KX_STUB_RECORD,
// one line per start, the arguments separated by tabs.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* record = std::getenv("KX_STUB_RECORD");
    if (!record)
        return 3;
    std::FILE* file = std::fopen(record, "a");
    if (!file)
        return 4;
    for (int i = 0; i < argc; ++i)
        std::fprintf(file, i == 0 ? "%s" : "\t%s", argv[i]);
    std::fprintf(file, "\n");
    std::fclose(file);
    return 0;
}
