/*
 * Turns a byte count into a short size text: mebibytes with one decimal from 1048576 bytes up
 * (2621440 gives 2.5M), whole kibibytes from 1024 (3000 gives 3K), otherwise a byte count.
 */
#include "details/FileSizeText.h"

#include "ShownNumbers.h"

QString fileSizeText(qint64 bytes)
{
    if (bytes >= 1048576) {
        const float mebibytes = float(bytes) * 1.0f / 1024 / 1024;
        return QStringLiteral("%1M").arg(QString::number(mebibytes, 'f', 1));
    }
    if (bytes >= 1024) {
        const float kibibytes = float(bytes) * 1.0f / 1024;
        return QStringLiteral("%1K").arg(QString::number(kibibytes, 'f', 0));
    }
    return countText(bytes, QStringLiteral("%1B"));
}
