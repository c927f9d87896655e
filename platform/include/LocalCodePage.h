#pragma once

#include "KXPlatformGlobal.h"

#include <QByteArray>

#include <string>

// Text from the backend, in UTF-8, in the locale's code page: what
// QTextCodec::codecForLocale()->fromUnicode(QString::fromStdString(text))
// gives, a malformed sequence as the replacement character and a byte order
// mark at the start left out. Where the locale's code page is UTF-8 and the
// text well-formed without such a mark, that is the text itself, copied
// without decoding (thousands of rows of a sync take this way). Any thread.
KXPLATFORM_EXPORT QByteArray toLocalCodePage(const std::string& text);

// Whether toLocalCodePage(text) is text itself, so that a caller can use the
// bytes as they are.
KXPLATFORM_EXPORT bool isInLocalCodePage(const std::string& text);
