/*
 * Uses one AmrFileReader per call; a nonzero frame count means success.
 */
#include "details/AmrToWav.h"

#include "details/AmrFileReader.h"

bool convertAmrToWav(const QString& amrPath, const QString& wavPath, const AmrDecode::Options& options)
{
    AmrFileReader reader;
    return reader.convert(amrPath, wavPath, options) != 0;
}
