/*
 * Converts text cells between the locale's code page and QString. Reads take every byte that
 * GetStringSize reports, so embedded NULs survive, and writes encode through the locale codec.
 * SetServerText keeps text already in the local code page and converts anything else.
 */
#include "TextColumns.h"

#include "IVarValue.h"
#include "LocalCodePage.h"
#include "SqlData.h"

#include <QTextCodec>

namespace ostrel {

QByteArray TextBytes(const IReadVarValue& cell)
{
    const char* text = cell.GetString();
    if (!text)
        return QByteArray();
    return QByteArray(text, int(cell.GetStringSize()));
}

QString LocalText(const IReadVarValue& cell)
{
    return QTextCodec::codecForLocale()->toUnicode(TextBytes(cell));
}

void SetLocalText(IWriteVarValue& slot, const QString& text)
{
    slot.Set(QTextCodec::codecForLocale()->fromUnicode(text).toStdString());
}

void SetServerText(IWriteVarValue& slot, const std::string& text)
{
    if (isInLocalCodePage(text))
        slot.Set(text);
    else
        slot.Set(toLocalCodePage(text).toStdString());
}

} // namespace ostrel
