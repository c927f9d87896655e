#include "details/AmrToWav.h"

#include "details/AmrFileReader.h"

bool convertAmrToWav(const QString& amrPath, const QString& wavPath)
{
    AmrFileReader reader;
    return reader.convert(amrPath, wavPath) != 0;
}
