/*
 * Hands the command line to runVequa and exits with whatever it returns.
 */
#include "Startup/VequaStartup.h"

int main(int argc, char** argv)
{
    return runVequa(argc, argv);
}
