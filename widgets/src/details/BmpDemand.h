#pragma once

#include "details/PictureDemand.h"

#include <QByteArray>

// What Qt's BMP reader takes to decode the BMP whose first bytes are start:
// it reads the whole picture (runs too), a byte a pixel up to eight bits and
// four above, and then has it scaled, converted to 32 bits where it is less
// or may have alpha. A null size when start holds no header the reader
// takes. It reads no text nor anything else beyond the pixels, so a BMP
// passes to the reader as it is.
PictureDemand bmpDemand(const QByteArray& start);

// The bytes of a BMP's file and information headers that bmpDemand reads.
constexpr int kBmpHeaderBytes = 14 + 40;
