#pragma once

#include "CloudDocViewGlobal.h"

#include <QString>
#include <QtGlobal>

// A byte count as the file lists show it: "1.5M" from one mebibyte on (one
// decimal), "2K" from one kibibyte on (no decimals), else "1023B"; a size
// below zero is unknown ("-").
CLOUDDOCVIEW_TEST_EXPORT QString fileSizeText(qint64 bytes);
