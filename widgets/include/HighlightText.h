#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>

// Server text made safe for a rich-text label: every character shows as
// itself (as neutralisedText shows it), except the highlight that search
// results put around the matched part, <font color="#rrggbb">...</font>, which
// is kept (as that tag only, with its colour). Unclosed highlights are closed
// at the end; a stray closing tag shows as text.
KXUI_EXPORT QString escapeKeepingHighlight(const QString& serverText);
